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

// An image of `scale` times the editor's size, which the caller destroys;
// null when the editor cannot be opened or has no size.
cairo_surface_t* drawEditorSnapshot(Steinberg::Vst::EditController* controller, int scale);

} // namespace ferrovane
