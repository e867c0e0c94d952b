// The factory of the loader tests' tiny modules, on Linux and on Windows: it
// has no classes and reports its destruction through the module's own
// recordFactoryDestroyed, which each module defines.
#pragma once

#include "base/fobject.h"
#include "pluginterfaces/base/ipluginbase.h"

namespace loader_test
{

void recordFactoryDestroyed();

class TestFactory : public Steinberg::FObject, public Steinberg::IPluginFactory
{
public:
    ~TestFactory() override { recordFactoryDestroyed(); }

    Steinberg::tresult PLUGIN_API getFactoryInfo(Steinberg::PFactoryInfo* info) override
    {
        if (info == nullptr)
            return Steinberg::kInvalidArgument;
        *info = Steinberg::PFactoryInfo("Loader Test", "", "", 0);
        return Steinberg::kResultOk;
    }
    Steinberg::int32 PLUGIN_API countClasses() override { return 0; }
    Steinberg::tresult PLUGIN_API getClassInfo(Steinberg::int32, Steinberg::PClassInfo*) override
    {
        return Steinberg::kInvalidArgument;
    }
    Steinberg::tresult PLUGIN_API createInstance(Steinberg::FIDString, Steinberg::FIDString,
                                                 void** obj) override
    {
        if (obj != nullptr)
            *obj = nullptr;
        return Steinberg::kNoInterface;
    }

    FUNKNOWN_METHODS(Steinberg::IPluginFactory, FObject)
};

} // namespace loader_test
