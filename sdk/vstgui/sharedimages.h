// The decoded images of the module's resources, shared by every bitmap that
// shows one: editors open side by side decode each picture once and hold it
// once. An image lives while a bitmap holds it, so that a module with no
// editor open holds none, and the last GDI+ image goes with the last editor
// (GDI+ must not be shut down while Windows unloads the module).
#pragma once

#include "vstgui/platform/iplatformbitmap.h"

#include <memory>

namespace VSTGUI
{

// The image stored under `name` (compared without regard to ASCII case), as a
// bitmap holds it already or decoded now; null when there is none or it does
// not decode. An image decoded before the module's resources were looked up
// elsewhere is not given out again. Any thread.
std::shared_ptr<const IPlatformBitmap> sharedImage(const char* name);

} // namespace VSTGUI
