#include "hosting/module.h"

#include <windows.h>

#include <filesystem>
#include <system_error>

namespace Steinberg::Vst::Hosting
{

namespace
{

constexpr const char* kBundleExtension = ".vst3";

using InitProc = bool (*)();

namespace fs = std::filesystem;

std::string withoutTrailingSlashes(std::string path)
{
    while (path.size() > 1 && (path.back() == '/' || path.back() == '\\'))
        path.pop_back();
    return path;
}

std::string fileName(const std::string& path)
{
    auto slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool endsWith(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

const char* architectureFolder()
{
    return SMTG_PLATFORM_64 ? "x86_64-win" : "x86-win";
}

std::wstring widened(const std::string& utf8)
{
    const int units =
        ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(units > 0 ? units : 0), L'\0');
    if (units > 0)
        ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(),
                              units);
    return wide;
}

std::string lastError()
{
    return "Windows error " + std::to_string(::GetLastError());
}

// Exported functions are looked up by their plain names, as hosts do.
template <typename Proc>
Proc findExport(HMODULE module, const char* name)
{
    return reinterpret_cast<Proc>(reinterpret_cast<void*>(::GetProcAddress(module, name)));
}

// The library's path inside the bundle, or its file name when it is the
// module file itself.
std::string inBundle(const std::string& bundle, const std::string& library)
{
    return library.size() > bundle.size() ? library.substr(bundle.size() + 1) : fileName(library);
}

} // namespace

std::string bundleLibraryPath(const std::string& bundlePath)
{
    std::string bundle = withoutTrailingSlashes(bundlePath);
    std::string name = fileName(bundle);
    if (endsWith(name, kBundleExtension))
        name.resize(name.size() - std::string(kBundleExtension).size());
    return bundle + "/Contents/" + architectureFolder() + "/" + name + kBundleExtension;
}

std::unique_ptr<Module> Module::load(const std::string& bundlePath, std::string& error)
{
    std::string bundle = withoutTrailingSlashes(bundlePath);
    std::error_code ignored;
    const fs::file_status status = fs::status(fs::u8path(bundle), ignored);
    if (!fs::exists(status))
    {
        error = "it does not exist";
        return nullptr;
    }
    if (!endsWith(fileName(bundle), kBundleExtension))
    {
        error = "its name does not end in .vst3, as a module's does";
        return nullptr;
    }
    // A folder is a bundle; a file is the module itself, as 32-bit hosts have
    // always loaded it.
    std::string library = bundle;
    if (fs::is_directory(status))
    {
        library = bundleLibraryPath(bundle);
        if (!fs::is_regular_file(fs::u8path(library), ignored))
        {
            error = "it has no library for this architecture (" + inBundle(bundle, library) +
                    " is missing)";
            return nullptr;
        }
    }

    HMODULE handle = ::LoadLibraryW(widened(library).c_str());
    if (handle == nullptr)
    {
        error = "its library " + inBundle(bundle, library) + " does not load: " + lastError();
        return nullptr;
    }
    auto fail = [&](std::string why)
    {
        error = std::move(why);
        ::FreeLibrary(handle);
        return nullptr;
    };

    // InitDll and ExitDll are optional on Windows; GetPluginFactory is not.
    auto init = findExport<InitProc>(handle, "InitDll");
    auto exit = findExport<ExitProc>(handle, "ExitDll");
    auto getFactory = findExport<GetFactoryProc>(handle, "GetPluginFactory");
    if (getFactory == nullptr)
        return fail("its library " + inBundle(bundle, library) +
                    " does not export GetPluginFactory");

    if (init != nullptr && !init())
        return fail("the InitDll of " + inBundle(bundle, library) + " returned false");
    IPluginFactory* factory = getFactory();
    if (factory == nullptr)
    {
        if (exit != nullptr)
            exit();
        return fail("the GetPluginFactory of " + inBundle(bundle, library) +
                    " returned no factory");
    }
    return std::unique_ptr<Module>(
        new Module(std::move(library), reinterpret_cast<void*>(handle), getFactory, exit, factory));
}

bool Module::unload(std::string& error)
{
    if (handle == nullptr)
        return true;
    releaseFactory();
    bool ok = true;
    if (exitProc != nullptr && !exitProc())
    {
        error = "ExitDll of " + libraryPath + " returned false";
        ok = false;
    }
    if (!::FreeLibrary(static_cast<HMODULE>(handle)))
    {
        error = "cannot unload " + libraryPath + ": " + lastError();
        ok = false;
    }
    handle = nullptr;
    return ok;
}

} // namespace Steinberg::Vst::Hosting
