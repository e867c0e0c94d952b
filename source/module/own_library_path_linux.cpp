#include "module/own_library_path.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>

namespace ferrovane::bundle_resources
{

namespace
{

std::string absolute(const std::string& path)
{
    if (path.empty() || path.front() == '/')
        return path;
    char cwd[PATH_MAX];
    if (::getcwd(cwd, sizeof(cwd)) == nullptr)
        return std::string();
    return std::string(cwd) + "/" + path;
}

} // namespace

// The dlopen handle does not name the file; the address of this very function
// does, through dladdr.
std::string ownLibraryPath(void*)
{
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(&ownLibraryPath), &info) == 0 || info.dli_fname == nullptr)
        return std::string();
    return absolute(info.dli_fname);
}

} // namespace ferrovane::bundle_resources
