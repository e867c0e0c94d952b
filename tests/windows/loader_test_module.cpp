// A tiny Windows module for the loader tests. Compile definitions make it
// differ in one way each: NO_INIT_EXIT (no InitDll and ExitDll, which Windows
// hosts treat as optional), INIT_FAILS, EXIT_FAILS, NO_GET_PLUGIN_FACTORY,
// NULL_FACTORY. Its entry and exit calls are reported to the loading test
// through hostingTestRecord, which the test program exports.
#include "testbundle/test_factory.h"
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

} // namespace

void loader_test::recordFactoryDestroyed()
{
    record("factory destroyed");
}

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
        return new loader_test::TestFactory;
#endif
    }
#endif

} // extern "C"
