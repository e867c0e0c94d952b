// Loading a VST 3 bundle the way a Linux host does: dlopen, ModuleEntry,
// GetPluginFactory, and in reverse the factory's release, ModuleExit and
// dlclose.
#pragma once

#include "pluginterfaces/base/ipluginbase.h"

#include <memory>
#include <string>

namespace Steinberg::Vst::Hosting
{

// BUNDLE/Contents/<machine>-linux/NAME.so, NAME being the bundle folder's name
// without ".vst3"; <machine> is this machine's architecture (uname -m).
std::string bundleLibraryPath(const std::string& bundlePath);

class Module
{
public:
    // Loads the bundle and takes one reference to its factory. On failure
    // returns null and says why in `error` (without the bundle's path, which
    // the caller names); whatever was already done is undone
    // (ModuleExit after a successful ModuleEntry, then dlclose).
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

    // Releases the factory reference if still held, calls ModuleExit and
    // closes the library. False, with the reason in `error`, when ModuleExit
    // reports failure or dlclose fails; the library is closed all the same.
    // Calling it again does nothing and returns true.
    bool unload(std::string& error);

    const std::string& getLibraryPath() const { return libraryPath; }
    // The dlopen handle, as handed to ModuleEntry.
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
