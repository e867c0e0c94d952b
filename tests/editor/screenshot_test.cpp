// The command-line host's screenshot of the built bundle, on the private
// Xvfb it starts itself, against the editor drawn offscreen from the same
// committed images: the window shows exactly what the drawing code draws,
// at a display scale of 1 and of 2.
#include "controller/qtz_controller.h"
#include "editor/editor_snapshot.h"
#include "hosting/windowcapture.h"
#include "hosting/xvfbserver.h"
#include "parameter_ids.h"
#include "vstgui/linux/linuxresources.h"

#include <cairo.h>
#include <stdlib.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace ferrovane::test
{
namespace
{

using namespace Steinberg;
using namespace Steinberg::Vst;

std::uint32_t rgb(cairo_surface_t* surface, int x, int y)
{
    const unsigned char* row =
        cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
    return reinterpret_cast<const std::uint32_t*>(row)[x] & 0xFFFFFF;
}

TEST(ScreenshotTest, TheWindowShowsWhatTheEditorDraws)
{
    const std::string folder =
        (std::filesystem::temp_directory_path() / "ferrovane-screenshot-XXXXXX").string();
    std::string made = folder;
    ASSERT_NE(::mkdtemp(made.data()), nullptr);
    // No display: the tool starts its own.
    ::unsetenv("DISPLAY");
    // At 2 the window draws from the images made for 2, as the snapshot does.
    for (const char* scale : {"1", "2"})
    {
        SCOPED_TRACE(scale);
        const std::string picture = made + "/editor_" + scale + ".png";
        const std::string command = std::string(FERROVANE_HOST) + " screenshot --quiet --scale " +
                                    scale + " " + FERROVANE_BUNDLE + " " + picture +
                                    " Drive=@0.8 BW=on";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;

        VSTGUI::setResourcesFolder(FERROVANE_IMAGES "/");
        IPtr<QTZ_Controller> controller = owned(new QTZ_Controller);
        ASSERT_EQ(controller->initialize(nullptr), kResultOk);
        controller->setParamNormalized(kDriveId, 0.8);
        controller->setParamNormalized(kBWId, 1.0);
        cairo_surface_t* expected = drawEditorSnapshot(controller, std::atof(scale));
        controller->terminate();
        VSTGUI::setResourcesFolder(std::string());
        ASSERT_NE(expected, nullptr);

        cairo_surface_t* shot = cairo_image_surface_create_from_png(picture.c_str());
        ASSERT_EQ(cairo_surface_status(shot), CAIRO_STATUS_SUCCESS);
        ASSERT_EQ(cairo_image_surface_get_width(shot), cairo_image_surface_get_width(expected));
        ASSERT_EQ(cairo_image_surface_get_height(shot), cairo_image_surface_get_height(expected));
        int worst = 0;
        for (int y = 0; y < cairo_image_surface_get_height(shot); ++y)
            for (int x = 0; x < cairo_image_surface_get_width(shot); ++x)
                worst = std::max(worst,
                                 Hosting::channelDifference(rgb(shot, x, y), rgb(expected, x, y)));
        // The server's compositing may round a blended edge differently by one.
        EXPECT_LE(worst, 1);
        cairo_surface_destroy(shot);
        cairo_surface_destroy(expected);
    }
    std::filesystem::remove_all(made);
}

// An X server started without -noreset resets when its last client
// leaves: the tool keeps its one connection open from before the editor
// opens until the picture is taken, so that no run meets a server that is
// resetting.
TEST(ScreenshotTest, EveryRunOnAServerThatResets)
{
    std::string error;
    const auto server = Hosting::XvfbServer::start(error);
    ASSERT_NE(server, nullptr) << error;
    const std::string folder =
        (std::filesystem::temp_directory_path() / "ferrovane-screenshot-XXXXXX").string();
    std::string made = folder;
    ASSERT_NE(::mkdtemp(made.data()), nullptr);
    const std::string command = std::string(FERROVANE_HOST) + " screenshot --quiet " +
                                FERROVANE_BUNDLE + " " + made + "/editor.png";
    int failed = 0;
    for (int run = 0; run < 10; ++run)
        failed += std::system(command.c_str()) != 0;
    std::filesystem::remove_all(made);
    EXPECT_EQ(failed, 0) << "runs of " << command;
}

} // namespace
} // namespace ferrovane::test
