// The module handle that the toolkit works with on Windows: its window
// classes are registered for it, and the images are its "DATA" resources,
// found by name without regard to case.
#pragma once

#include "vstgui/platform/resourcelookup.h"

namespace VSTGUI
{

// The module instance handle (an HINSTANCE); null until the module hands it
// over, and then nothing is looked up in the module.
void setInstanceHandle(void* instance);
void* getInstanceHandle();

// readResource (vstgui/platform/resourcelookup.h) reads the "DATA" resource
// of that module, none without a module handle; resourceLookupVersion counts
// the changes of the module handle.

} // namespace VSTGUI
