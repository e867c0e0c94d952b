// Draws the editor's three images at each display scale into a folder,
// under the names the editor loads them by:
//   draw_images FOLDER
#include "background_panel.h"
#include "bmp_file.h"
#include "editor/editor_images.h"
#include "knob_strip.h"
#include "switch_strip.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <string>

namespace
{

bool writePng(cairo_surface_t* image, const std::string& path)
{
    const bool written = cairo_surface_write_to_png(image, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(image);
    return written;
}

// As a Windows bitmap where the name says so, else as a PNG.
bool writeBackground(cairo_surface_t* image, const std::string& path)
{
    const std::string bmp = ".bmp";
    if (path.size() < bmp.size() || path.compare(path.size() - bmp.size(), bmp.size(), bmp) != 0)
        return writePng(image, path);
    const bool written = Ferrovane::Artwork::writeBmp(image, path);
    cairo_surface_destroy(image);
    return written;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    using namespace Ferrovane::Artwork;
    if (!legendFontInstalled())
    {
        std::fprintf(stderr,
                     "%s: the font \"%s\" Bold is not installed (Debian: fonts-dejavu-extra)\n",
                     argv[0], kLegendFamily);
        return 1;
    }
    const std::string folder = std::string(argv[1]) + "/";
    int result = 0;
    const auto check = [&](bool written, const char* name)
    {
        if (!written)
        {
            std::fprintf(stderr, "%s: cannot write %s%s\n", argv[0], folder.c_str(), name);
            result = 1;
        }
    };
    for (int i = 0; i < ferrovane::kImageScaleCount; ++i)
    {
        const double scale = ferrovane::kImageScales[i];
        const char* knob = ferrovane::kKnobImage[i];
        const char* button = ferrovane::kSwitchImage[i];
        const char* background = ferrovane::kBackgroundImage[i];
        check(writePng(drawKnobStrip(scale), folder + knob), knob);
        check(writePng(drawSwitchStrip(scale), folder + button), button);
        check(writeBackground(drawBackgroundPanel(scale), folder + background), background);
    }
    // The labels load fontconfig's configuration and cache, kept until handed back;
    // handing them back lets a leak checker see only what is really lost.
    cairo_debug_reset_static_data();
    FcFini();
    return result;
}
