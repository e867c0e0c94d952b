/*
 * Draws the editor offscreen from a temporary controller set to the given values, captures the
 * real window, and compares the two images, size first and then pixel by pixel.
 */
#include "support/editor_window_check.h"

#include "base/smartpointer.h"
#include "controller/qtz_controller.h"
#include "editor/editor_snapshot.h"
#include "hosting/windowcapture.h"
#include "parameter_table.h"
#include "vstgui/linux/linuxresources.h"

#include <cstdint>

namespace ferrovane::test
{

bool windowShowsEditor(xcb_connection_t* connection, xcb_window_t window,
                       const std::string& resources, double drive, bool hq, bool bw, double scale)
{
    using namespace Steinberg;
    using namespace Steinberg::Vst;
    if (window == XCB_WINDOW_NONE)
        return false;
    VSTGUI::setResourcesFolder(resources);
    IPtr<QTZ_Controller> controller = owned(new QTZ_Controller);
    controller->initialize(nullptr);
    controller->setParamNormalized(kDriveParameter.id, drive);
    controller->setParamNormalized(kHQParameter.id, hq ? 1.0 : 0.0);
    controller->setParamNormalized(kBWParameter.id, bw ? 1.0 : 0.0);
    cairo_surface_t* expected = drawEditorSnapshot(controller, scale);
    // Terminated before the null check, so a failed drawing also leaves the controller shut down.
    controller->terminate();
    if (expected == nullptr)
        return false;
    const Hosting::WindowPixels shot = Hosting::captureWindow(connection, window);
    // A size mismatch makes `same` false, which keeps the loops from indexing either image.
    bool same = shot.width == cairo_image_surface_get_width(expected) &&
                shot.height == cairo_image_surface_get_height(expected);
    const unsigned char* data = cairo_image_surface_get_data(expected);
    const int stride = cairo_image_surface_get_stride(expected);
    for (int y = 0; same && y < shot.height; ++y)
    {
        // The stride counts bytes and may include padding, so the row is found before the cast to
        // 32-bit pixels.
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
        // The mask drops the top byte, leaving the three colour channels.
        for (int x = 0; same && x < shot.width; ++x)
            same = Hosting::channelDifference(shot.at(x, y), row[x] & 0xFFFFFF) <= 1;
    }
    // The loops stop through `same` instead of returning, so a mismatch also reaches this release.
    cairo_surface_destroy(expected);
    return same;
}

} // namespace ferrovane::test
