// A tiny module for the loader tests. Compile definitions make it broken in
// one way each: NO_MODULE_ENTRY, NO_MODULE_EXIT, NO_GET_PLUGIN_FACTORY,
// ENTRY_FAILS, EXIT_FAILS, NULL_FACTORY. Every call it gets is reported to
// the loading test through hostingTestRecord, which the test executable
// exports.
#include "test_factory.h"
#include "pluginterfaces/base/ipluginbase.h"

extern "C" __attribute__((weak)) void hostingTestRecord(const char* event, const void* detail);

namespace
{

void record(const char* event, const void* detail = nullptr)
{
    if (hostingTestRecord != nullptr)
        hostingTestRecord(event, detail);
}

__attribute__((destructor)) void unloaded()
{
    record("unloaded");
}

} // namespace

void loader_test::recordFactoryDestroyed()
{
    record("factory destroyed");
}

extern "C"
{

#ifndef NO_MODULE_ENTRY
    SMTG_EXPORT_SYMBOL bool ModuleEntry(void* handle)
    {
        record("entry", handle);
#ifdef ENTRY_FAILS
        return false;
#else
        return true;
#endif
    }
#endif

#ifndef NO_MODULE_EXIT
    SMTG_EXPORT_SYMBOL bool ModuleExit()
    {
        record("exit");
#ifdef EXIT_FAILS
        return false;
#else
        return true;
#endif
    }
#endif

#ifndef NO_GET_PLUGIN_FACTORY
    SMTG_EXPORT_SYMBOL Steinberg::IPluginFactory* PLUGIN_API GetPluginFactory()
    {
        record("factory");
#ifdef NULL_FACTORY
        return nullptr;
#else
        return new loader_test::TestFactory;
#endif
    }
#endif

} // extern "C"
