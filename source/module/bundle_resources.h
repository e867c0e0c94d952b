// Where the module's resources are: the bundle's Contents/Resources/ folder,
// found from the loaded library's own path when the host calls ModuleEntry.
// Used by the module entry, which hands the folder to the editor's toolkit.
#pragma once

#include <string>

namespace ferrovane::bundle_resources
{

// Keeps the module handle that the host passed to ModuleEntry and finds the
// Resources folder of the bundle that holds this library. Every call does
// both again. Without memory for the path the folder stays empty.
void recordModule(void* moduleHandle) noexcept;

// Null before ModuleEntry.
void* getModuleHandle();

// "<bundle>/Contents/Resources/", or empty before ModuleEntry and when the
// library does not sit in a bundle's Contents/<arch>/ folder.
const std::string& getResourcesFolder();

// The Resources folder that belongs to a library at `libraryPath`
// (.../Contents/<arch>/NAME.so), or empty if the path is not laid out so.
std::string resourcesFolderFor(const std::string& libraryPath);

} // namespace ferrovane::bundle_resources
