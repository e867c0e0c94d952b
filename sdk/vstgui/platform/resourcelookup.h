// The module's image resources as each platform looks them up: the back
// ends implement these, the toolkit's platform-independent code reads
// through them.
#pragma once

#include <cstddef>
#include <vector>

namespace VSTGUI
{

// The bytes of the resource whose name equals `name` without regard to
// ASCII case (the first `limit` of them at most); false when there is none
// or it cannot be read.
bool readResource(const char* name, std::vector<unsigned char>& bytes,
                  std::size_t limit = static_cast<std::size_t>(-1));
// Counts the changes of where resources are looked up.
unsigned long resourceLookupVersion();

} // namespace VSTGUI
