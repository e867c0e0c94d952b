#include "module/bundle_resources.h"

#include "module/own_library_path.h"

#include <new>

namespace ferrovane::bundle_resources
{

namespace
{

void* moduleHandle = nullptr;
std::string resourcesFolder;

// Everything before the last '/', or empty when there is none.
std::string parentOf(const std::string& path)
{
    auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string nameOf(const std::string& path)
{
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

void recordModule(void* handle) noexcept
{
    moduleHandle = handle;
    try
    {
        resourcesFolder = resourcesFolderFor(ownLibraryPath(handle));
    }
    catch (const std::bad_alloc&)
    {
        resourcesFolder.clear();
    }
}

void* getModuleHandle()
{
    return moduleHandle;
}

const std::string& getResourcesFolder()
{
    return resourcesFolder;
}

std::string resourcesFolderFor(const std::string& libraryPath)
{
    const std::string archFolder = parentOf(libraryPath);
    const std::string contents = parentOf(archFolder);
    if (archFolder.empty() || nameOf(archFolder).empty() || nameOf(contents) != "Contents")
        return std::string();
    return contents + "/Resources/";
}

} // namespace ferrovane::bundle_resources
