// Draws the editor's three images:
//   draw_images KNOB_STRIP.png SWITCH_STRIP.png BACKGROUND.bmp
#include "background_panel.h"
#include "bmp_file.h"
#include "knob_strip.h"
#include "switch_strip.h"

#include <cairo.h>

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

bool writeBackground(cairo_surface_t* image, const std::string& path)
{
    const bool written = Ferrovane::Artwork::writeBmp(image, path);
    cairo_surface_destroy(image);
    return written;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4)
    {
        std::fprintf(stderr, "usage: %s KNOB_STRIP.png SWITCH_STRIP.png BACKGROUND.bmp\n", argv[0]);
        return 2;
    }
    using namespace Ferrovane::Artwork;
    int failed = 0;
    if (!writePng(drawKnobStrip(), argv[1]))
        failed = 1;
    if (!writePng(drawSwitchStrip(), argv[2]))
        failed = 2;
    if (!writeBackground(drawBackgroundPanel(), argv[3]))
        failed = 3;
    if (failed != 0)
    {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[failed]);
        return 1;
    }
    return 0;
}
