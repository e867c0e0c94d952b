#include "vstgui/linux/linuxresources.h"

#include <dirent.h>
#include <strings.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <new>

namespace VSTGUI
{

namespace
{

std::string resourcesFolder;
const EmbeddedResource* embeddedResources = nullptr;
std::size_t embeddedResourceCount = 0;
std::atomic<unsigned long> lookupVersion{0};

// The name of the folder's entry that matches `name`, or empty.
std::string findEntry(const std::string& folder, const char* name)
{
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), &::closedir);
    if (!dir)
        return std::string();
    while (const dirent* entry = ::readdir(dir.get()))
    {
        if (::strcasecmp(entry->d_name, name) == 0)
            return entry->d_name;
    }
    return std::string();
}

} // namespace

void setResourcesFolder(const std::string& folder)
{
    ++lookupVersion;
    try
    {
        resourcesFolder = folder;
    }
    catch (const std::bad_alloc&)
    {
        resourcesFolder.clear();
    }
}

const std::string& getResourcesFolder()
{
    return resourcesFolder;
}

void setEmbeddedResources(const EmbeddedResource* first, std::size_t count)
{
    ++lookupVersion;
    embeddedResources = count != 0 ? first : nullptr;
    embeddedResourceCount = first != nullptr ? count : 0;
}

unsigned long resourceLookupVersion()
{
    return lookupVersion.load();
}

bool readResource(const char* name, std::vector<unsigned char>& bytes, std::size_t limit)
{
    if (name == nullptr || *name == '\0')
        return false;
    try
    {
        for (std::size_t i = 0; i < embeddedResourceCount; ++i)
        {
            const EmbeddedResource& resource = embeddedResources[i];
            if (::strcasecmp(resource.name, name) == 0)
            {
                bytes.assign(resource.data, resource.data + std::min(resource.size, limit));
                return true;
            }
        }
        if (resourcesFolder.empty())
            return false;
        const std::string entry = findEntry(resourcesFolder, name);
        if (entry.empty())
            return false;
        std::unique_ptr<FILE, int (*)(FILE*)> file(
            std::fopen((resourcesFolder + entry).c_str(), "rb"), &std::fclose);
        if (!file)
            return false;
        std::vector<unsigned char> content;
        unsigned char buffer[65536];
        size_t got = 0;
        while (content.size() < limit &&
               (got = std::fread(buffer, 1, std::min(sizeof buffer, limit - content.size()),
                                 file.get())) > 0)
            content.insert(content.end(), buffer, buffer + got);
        if (std::ferror(file.get()))
            return false;
        bytes = std::move(content);
        return true;
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
}

} // namespace VSTGUI
