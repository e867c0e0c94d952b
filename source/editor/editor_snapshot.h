// The editor drawn by its own drawing code into an image, without a window
// or an X server: the frame, its background and its controls as they stand
// for the controller's current values.
#pragma once

#include <cairo.h>

namespace Steinberg::Vst
{
class EditController;
}

namespace ferrovane
{

// The editor as a window at display scale `scale` shows it (its size scaled
// as the view's is, drawn from the images made for the scale), which the
// caller destroys; null when the editor cannot be opened, has no size, or
// the scale is one the view refuses.
cairo_surface_t* drawEditorSnapshot(Steinberg::Vst::EditController* controller, double scale);

} // namespace ferrovane
