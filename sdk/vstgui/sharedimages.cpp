#include "vstgui/sharedimages.h"

#include <algorithm>
#include <mutex>
#include <new>
#include <string>
#include <system_error>
#include <vector>

namespace VSTGUI
{

namespace
{

struct Entry
{
    std::string name; // in lower case
    unsigned long resourcesVersion;
    std::weak_ptr<const IPlatformBitmap> image;
};

struct Images
{
    std::mutex mutex;
    std::vector<Entry> entries;
};

Images& images()
{
    static Images shared;
    return shared;
}

std::string lowerCase(const char* name)
{
    std::string lowered(name);
    for (char& c : lowered)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lowered;
}

} // namespace

std::shared_ptr<const IPlatformBitmap> sharedImage(const char* name)
{
    if (name == nullptr)
        return nullptr;
    try
    {
        const std::string key = lowerCase(name);
        const unsigned long version = IPlatformBitmap::resourcesVersion();
        Images& shared = images();
        const std::lock_guard<std::mutex> lock(shared.mutex);
        std::erase_if(shared.entries, [version](const Entry& e)
                      { return e.resourcesVersion != version || e.image.expired(); });
        for (const Entry& e : shared.entries)
            if (e.name == key)
                if (std::shared_ptr<const IPlatformBitmap> image = e.image.lock())
                    return image;
        std::shared_ptr<const IPlatformBitmap> image = IPlatformBitmap::createFromResource(name);
        if (image)
            shared.entries.push_back({key, version, image});
        return image;
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
    catch (const std::system_error&)
    {
        return nullptr;
    }
}

} // namespace VSTGUI
