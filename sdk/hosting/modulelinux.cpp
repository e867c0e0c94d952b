#include "hosting/module.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <sys/utsname.h>

namespace Steinberg::Vst::Hosting
{

namespace
{

constexpr const char* kBundleExtension = ".vst3";

using EntryProc = bool (*)(void*);

bool exists(const std::string& path)
{
    struct stat st
    {
    };
    return ::stat(path.c_str(), &st) == 0;
}

bool isDirectory(const std::string& path)
{
    struct stat st
    {
    };
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool isRegularFile(const std::string& path)
{
    struct stat st
    {
    };
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string withoutTrailingSlashes(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// The bundle folder's own name.
std::string folderName(const std::string& path)
{
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool endsWith(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

std::string architectureFolder()
{
    struct utsname names
    {
    };
    if (::uname(&names) != 0)
        return "x86_64-linux";
    return std::string(names.machine) + "-linux";
}

std::string lastDlError()
{
    const char* text = ::dlerror();
    return text != nullptr ? text : "unknown error";
}

// Looks up an exported function; clears any earlier dlerror first, so that a
// missing symbol is told apart from a symbol whose value is null.
void* findExport(void* handle, const char* name)
{
    ::dlerror();
    return ::dlsym(handle, name);
}

std::string withoutPrefix(const std::string& text, const std::string& prefix)
{
    return text.rfind(prefix, 0) == 0 ? text.substr(prefix.size()) : text;
}

} // namespace

std::string bundleLibraryPath(const std::string& bundlePath)
{
    std::string bundle = withoutTrailingSlashes(bundlePath);
    std::string name = folderName(bundle);
    if (endsWith(name, kBundleExtension))
        name.resize(name.size() - std::string(kBundleExtension).size());
    return bundle + "/Contents/" + architectureFolder() + "/" + name + ".so";
}

std::unique_ptr<Module> Module::load(const std::string& bundlePath, std::string& error)
{
    std::string bundle = withoutTrailingSlashes(bundlePath);
    if (!exists(bundle))
    {
        error = "it does not exist";
        return nullptr;
    }
    if (!isDirectory(bundle))
    {
        error = "it is not a folder, as a bundle is";
        return nullptr;
    }
    if (!endsWith(folderName(bundle), kBundleExtension))
    {
        error = "its name does not end in .vst3, as a bundle's does";
        return nullptr;
    }
    std::string library = bundleLibraryPath(bundle);
    const std::string inBundle = library.substr(bundle.size() + 1);
    if (!isRegularFile(library))
    {
        error = "it has no library for this architecture (" + inBundle + " is missing)";
        return nullptr;
    }

    void* handle = ::dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr)
    {
        error = "its library " + inBundle +
                " does not load: " + withoutPrefix(lastDlError(), library + ": ");
        return nullptr;
    }
    auto fail = [&](std::string why)
    {
        error = std::move(why);
        ::dlclose(handle);
        return nullptr;
    };

    auto entry = reinterpret_cast<EntryProc>(findExport(handle, "ModuleEntry"));
    if (entry == nullptr)
        return fail("its library " + inBundle + " does not export ModuleEntry");
    auto exit = reinterpret_cast<ExitProc>(findExport(handle, "ModuleExit"));
    if (exit == nullptr)
        return fail("its library " + inBundle + " does not export ModuleExit");
    auto getFactory = reinterpret_cast<GetFactoryProc>(findExport(handle, "GetPluginFactory"));
    if (getFactory == nullptr)
        return fail("its library " + inBundle + " does not export GetPluginFactory");

    if (!entry(handle))
        return fail("the ModuleEntry of " + inBundle + " returned false");
    IPluginFactory* factory = getFactory();
    if (factory == nullptr)
    {
        exit();
        return fail("the GetPluginFactory of " + inBundle + " returned no factory");
    }
    return std::unique_ptr<Module>(
        new Module(std::move(library), handle, getFactory, exit, factory));
}

bool Module::unload(std::string& error)
{
    if (handle == nullptr)
        return true;
    releaseFactory();
    bool ok = true;
    if (!exitProc())
    {
        error = "ModuleExit of " + libraryPath + " returned false";
        ok = false;
    }
    if (::dlclose(handle) != 0)
    {
        error = "cannot unload " + libraryPath + ": " + lastDlError();
        ok = false;
    }
    handle = nullptr;
    return ok;
}

} // namespace Steinberg::Vst::Hosting
