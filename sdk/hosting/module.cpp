#include "hosting/module.h"

namespace Steinberg::Vst::Hosting
{

Module::Module(std::string libraryPath, void* handle, GetFactoryProc getFactoryProc,
               ExitProc exitProc, IPluginFactory* factory)
    : libraryPath(std::move(libraryPath))
    , handle(handle)
    , getFactoryProc(getFactoryProc)
    , exitProc(exitProc)
    , factory(factory)
{
}

Module::~Module()
{
    std::string ignored;
    unload(ignored);
}

void Module::releaseFactory()
{
    if (factory != nullptr)
    {
        factory->release();
        factory = nullptr;
    }
}

IPluginFactory* Module::callGetPluginFactory() const
{
    return handle != nullptr ? getFactoryProc() : nullptr;
}

} // namespace Steinberg::Vst::Hosting
