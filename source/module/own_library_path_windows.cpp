#include "module/own_library_path.h"

#include <windows.h>

#include <algorithm>
#include <vector>

namespace ferrovane::bundle_resources
{

std::string ownLibraryPath(void* moduleHandle)
{
    if (moduleHandle == nullptr)
        return std::string();
    // Paths may be longer than MAX_PATH; grow until the name fits.
    std::vector<wchar_t> wide(MAX_PATH);
    for (;;)
    {
        const DWORD length = ::GetModuleFileNameW(static_cast<HMODULE>(moduleHandle), wide.data(),
                                                  static_cast<DWORD>(wide.size()));
        if (length == 0)
            return std::string();
        if (length < wide.size())
        {
            wide.resize(length);
            break;
        }
        if (wide.size() >= 32768)
            return std::string();
        wide.resize(wide.size() * 2);
    }
    const int bytes = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                            nullptr, 0, nullptr, nullptr);
    if (bytes <= 0)
        return std::string();
    std::string path(static_cast<std::size_t>(bytes), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), path.data(),
                          bytes, nullptr, nullptr);
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

} // namespace ferrovane::bundle_resources
