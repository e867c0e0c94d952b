// The module handle that the toolkit works with on Windows: its window
// classes are registered for it, and the images are its "DATA" resources,
// found by name without regard to case.
#pragma once

#include <cstddef>
#include <vector>

namespace VSTGUI
{

// The module instance handle (an HINSTANCE); null until the module hands it
// over, and then nothing is looked up in the module.
void setInstanceHandle(void* instance);
void* getInstanceHandle();

// The bytes of the "DATA" resource `name` of that module (the first `limit`
// of them at most); false when there is no module handle or no such resource.
bool readResource(const char* name, std::vector<unsigned char>& bytes,
                  std::size_t limit = static_cast<std::size_t>(-1));
// Counts the changes of the module handle.
unsigned long resourceLookupVersion();

} // namespace VSTGUI
