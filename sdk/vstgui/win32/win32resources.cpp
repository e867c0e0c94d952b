#include "vstgui/win32/win32resources.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <new>

namespace VSTGUI
{

namespace
{

HINSTANCE instanceHandle = nullptr;
std::atomic<unsigned long> lookupVersion{0};

} // namespace

void setInstanceHandle(void* instance)
{
    if (instance != instanceHandle)
        ++lookupVersion;
    instanceHandle = static_cast<HINSTANCE>(instance);
}

unsigned long resourceLookupVersion()
{
    return lookupVersion.load();
}

void* getInstanceHandle()
{
    return instanceHandle;
}

bool readResource(const char* name, std::vector<unsigned char>& bytes, std::size_t limit)
{
    if (instanceHandle == nullptr || name == nullptr || *name == '\0')
        return false;
    // Windows compares string resource names without regard to case.
    HRSRC found = ::FindResourceA(instanceHandle, name, "DATA");
    if (found == nullptr)
        return false;
    const DWORD size = ::SizeofResource(instanceHandle, found);
    HGLOBAL loaded = ::LoadResource(instanceHandle, found);
    const void* data = loaded != nullptr ? ::LockResource(loaded) : nullptr;
    if (data == nullptr)
        return false;
    try
    {
        const auto* first = static_cast<const unsigned char*>(data);
        bytes.assign(first, first + std::min<std::size_t>(size, limit));
        return true;
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
}

} // namespace VSTGUI
