// Loading a VST 3 module the way a host does. On Linux: dlopen, ModuleEntry,
// GetPluginFactory, and in reverse the factory's release, ModuleExit and
// dlclose (modulelinux.cpp). On Windows: LoadLibrary, InitDll if exported,
// GetPluginFactory, and in reverse the factory's release, ExitDll if exported
// and FreeLibrary (modulewin32.cpp).
#pragma once

#include "pluginterfaces/base/ipluginbase.h"

#include <memory>
#include <string>

namespace Steinberg::Vst::Hosting
{

// BUNDLE/Contents/<machine>-linux/NAME.so, NAME being the bundle folder's name
// without ".vst3"; <machine> is this machine's architecture (uname -m). On
// Windows BUNDLE/Contents/x86-win/NAME.vst3 or .../x86_64-win/NAME.vst3.
std::string bundleLibraryPath(const std::string& bundlePath);

class Module
{
public:
    // Loads the bundle (on Windows also a single module file NAME.vst3) and
    // takes one reference to its factory. On failure returns null and says
    // why in `error` (without the bundle's path, which the caller names);
    // whatever was already done is undone (the exit function after a
    // successful entry function, then closing the library).
    static std::unique_ptr<Module> load(const std::string& bundlePath, std::string& error);

    // Unloads if unload() has not run yet.
    ~Module();
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;

    // The factory taken at load, borrowed: null after releaseFactory().
    IPluginFactory* getFactory() const { return factory; }
    // Releases the reference taken at load.
    void releaseFactory();
    // Calls the module's GetPluginFactory again; the caller owns the reference
    // that it returns.
    IPluginFactory* callGetPluginFactory() const;

    // Releases the factory reference if still held, calls the exit function
    // and closes the library. False, with the reason in `error`, when the exit
    // function reports failure or closing fails; the library is closed all the
    // same.
    // Calling it again does nothing and returns true.
    bool unload(std::string& error);

    const std::string& getLibraryPath() const { return libraryPath; }
    // The dlopen handle, as handed to ModuleEntry; the HMODULE on Windows.
    void* getHandle() const { return handle; }

private:
    using ExitProc = bool (*)();

    Module(std::string libraryPath, void* handle, GetFactoryProc getFactoryProc, ExitProc exitProc,
           IPluginFactory* factory);

    std::string libraryPath;
    void* handle;
    GetFactoryProc getFactoryProc;
    ExitProc exitProc;
    IPluginFactory* factory;
};

} // namespace Steinberg::Vst::Hosting
