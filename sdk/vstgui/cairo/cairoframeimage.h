// A frame drawn by its own drawing code into an image, with no window or X
// server: what a window at a display scale shows of it.
#pragma once

#include "vstgui/cframe.h"

#include <cairo.h>

namespace VSTGUI
{

// The frame at display scale `scale`: its size scaled as a window's is,
// drawn from the images made for the scale. The caller destroys the image;
// null when the frame has no size or the image cannot be made.
cairo_surface_t* drawFrameImage(CFrame& frame, double scale);

} // namespace VSTGUI
