// Where the module's image resources are on Linux: the files of the
// bundle's Contents/Resources/ folder, found by name without regard to case,
// or the module's own copies of them for a module that is a single file.
#pragma once

#include "vstgui/platform/resourcelookup.h"

#include <cstddef>
#include <string>

namespace VSTGUI
{

// The folder (ending in '/', or empty for none) that later loads read from.
void setResourcesFolder(const std::string& folder);
const std::string& getResourcesFolder();

// Resources held in the module itself, read in place of the folder's; the
// list must outlive every later load. An empty list goes back to the folder.
struct EmbeddedResource
{
    const char* name;
    const unsigned char* data;
    std::size_t size;
};
void setEmbeddedResources(const EmbeddedResource* first, std::size_t count);

// readResource (vstgui/platform/resourcelookup.h) reads the embedded
// resource, else the file in the folder; resourceLookupVersion counts the
// changes of the folder and of the embedded list.

} // namespace VSTGUI
