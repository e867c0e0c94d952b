// A tiny Windows module for the loader tests. Compile definitions make it
// differ in one way each: NO_INIT_EXIT (no InitDll and ExitDll, which Windows
// hosts treat as optional), INIT_FAILS, EXIT_FAILS, NO_GET_PLUGIN_FACTORY,
// NULL_FACTORY. Its entry and exit calls are reported to the loading test
// through hostingTestRecord, which the test program exports.
#include "base/fobject.h"
#include "pluginterfaces/base/ipluginbase.h"

#include <windows.h>

namespace
{

void record(const char* event)
{
    using Recorder = void (*)(const char*);
    if (auto recorder = reinterpret_cast<Recorder>(reinterpret_cast<void*>(
            ::GetProcAddress(::GetModuleHandleW(nullptr), "hostingTestRecord"))))
        recorder(event);
}

class TestFactory : public Steinberg::FObject, public Steinberg::IPluginFactory
{
public:
    ~TestFactory() override { record("factory destroyed"); }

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

} // namespace

extern "C"
{

#ifndef NO_INIT_EXIT
    __declspec(dllexport) bool InitDll()
    {
        record("InitDll");
#ifdef INIT_FAILS
        return false;
#else
        return true;
#endif
    }

    __declspec(dllexport) bool ExitDll()
    {
        record("ExitDll");
#ifdef EXIT_FAILS
        return false;
#else
        return true;
#endif
    }
#endif

#ifndef NO_GET_PLUGIN_FACTORY
    // Exported by its plain name, as hosts look it up.
    __declspec(dllexport) Steinberg::IPluginFactory* PLUGIN_API GetPluginFactory()
    {
#ifdef NULL_FACTORY
        return nullptr;
#else
        return new TestFactory;
#endif
    }
#endif

} // extern "C"
