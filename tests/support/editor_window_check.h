// Whether a real editor window shows what the editor's own drawing code
// draws offscreen: for the tests of each format's editor in a host window.
#pragma once

#include <xcb/xcb.h>

#include <string>

namespace ferrovane::test
{

// True when `window` shows, pixel for pixel, the editor drawn from the
// images in the folder `resources` for these values at display scale
// `scale`. The server's compositing may round a blended edge by one.
bool windowShowsEditor(xcb_connection_t* connection, xcb_window_t window,
                       const std::string& resources, double drive, bool hq, bool bw, double scale);

} // namespace ferrovane::test
