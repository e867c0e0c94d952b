// Where the module's resources are: the module handle that the editor's
// toolkit loads images through (on Windows the images are resources of the
// DLL), and the bundle's Contents/Resources/ folder, found from the loaded
// library's own path when the host calls ModuleEntry (Linux) or InitDll
// (Windows). Used by the module entry, which hands them to the editor's toolkit.
#pragma once

#include <string>

namespace ferrovane::bundle_resources
{

// Keeps the module handle (the one ModuleEntry was given, or on Windows the
// module instance handle that InitDll hands on) and finds the Resources
// folder of the bundle that holds this library. Every call does both again.
// Without memory for the path the folder stays empty.
void recordModule(void* moduleHandle) noexcept;

// Null before ModuleEntry or InitDll.
void* getModuleHandle();

// "<bundle>/Contents/Resources/", or empty before ModuleEntry or InitDll and
// when the library does not sit in a bundle's Contents/<arch>/ folder.
const std::string& getResourcesFolder();

// The Resources folder that belongs to a library at `libraryPath`
// (.../Contents/<arch>/NAME.so, or NAME.vst3 on Windows), or empty if the
// path is not laid out so.
std::string resourcesFolderFor(const std::string& libraryPath);

} // namespace ferrovane::bundle_resources
