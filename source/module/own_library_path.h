// The path of the loaded library that holds this code, as the platform's
// loader knows it.
#pragma once

#include <string>

namespace ferrovane::bundle_resources
{

// The absolute path with '/' separators, or empty when the loader cannot tell.
// `moduleHandle` is the handle that the host's entry call passed on: the
// dlopen handle on Linux, the module instance handle on Windows.
std::string ownLibraryPath(void* moduleHandle);

} // namespace ferrovane::bundle_resources
