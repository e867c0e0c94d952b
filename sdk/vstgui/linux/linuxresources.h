// Where the module's image resources are on Linux: the files of the
// bundle's Contents/Resources/ folder, found by name without regard to case.
#pragma once

#include <string>
#include <vector>

namespace VSTGUI
{

// The folder (ending in '/', or empty for none) that later loads read from.
void setResourcesFolder(const std::string& folder);
const std::string& getResourcesFolder();

// The bytes of the file in the folder whose name equals `name` without
// regard to ASCII case; false when there is none or it cannot be read.
bool readResource(const char* name, std::vector<unsigned char>& bytes);

} // namespace VSTGUI
