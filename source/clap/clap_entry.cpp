// The module's one export, clap_entry, and its plug-in factory. init may
// come more than once (CLAP 1.2); each call does the same idempotent work,
// so no count is kept.
#include "clap/clap_editor.h"
#include "clap/clap_plugin.h"
#include "clap/clap_variants.h"
#include "clap/entry.h"
#include "clap/plugin_factory.h"

#include <cstring>
#include <new>

#if defined(_WIN32)
#define FERROVANE_CLAP_EXPORT __declspec(dllexport)
#else
#define FERROVANE_CLAP_EXPORT __attribute__((visibility("default")))
#endif

namespace
{

using namespace ferrovane::clap;

std::uint32_t CLAP_ABI pluginCount(const clap_plugin_factory_t*)
{
    return static_cast<std::uint32_t>(std::size(kVariants));
}

const clap_plugin_descriptor_t* CLAP_ABI pluginDescriptor(const clap_plugin_factory_t*,
                                                          std::uint32_t index)
{
    // An index past the last variant gives null; with two variants, 0 and 1 are valid and 2 is
    // not.
    return index < std::size(kVariants) ? &kVariants[index]->descriptor : nullptr;
}

const clap_plugin_t* CLAP_ABI createPlugin(const clap_plugin_factory_t*, const clap_host_t* host,
                                           const char* id)
{
    const Variant* variant = variantWithId(id);
    if (host == nullptr || variant == nullptr || !clapVersionIsCompatible(host->clap_version))
        return nullptr;
    // The nothrow form turns a failed allocation into the null a CLAP host expects, where an
    // exception would escape through a C interface.
    Plugin* plugin = new (std::nothrow) Plugin(*host, *variant);
    return plugin != nullptr ? plugin->clapPlugin() : nullptr;
}

constexpr clap_plugin_factory_t kFactory{pluginCount, pluginDescriptor, createPlugin};

bool CLAP_ABI initModule(const char*)
{
    // CLAP has the host call init before it asks for the factory, so the resources are ready
    // before a plug-in can open an editor.
    prepareEditorResources();
    return true;
}

void CLAP_ABI deinitModule()
{
}

const void* CLAP_ABI factory(const char* id)
{
    return id != nullptr && std::strcmp(id, CLAP_PLUGIN_FACTORY_ID) == 0 ? &kFactory : nullptr;
}

} // namespace

extern "C"
{

    // A const object at namespace scope has internal linkage in C++, even inside extern "C". This
    // extern declaration gives the definition below external linkage, and without it the host
    // would not find the symbol.
    FERROVANE_CLAP_EXPORT extern const clap_plugin_entry_t clap_entry;
    const clap_plugin_entry_t clap_entry{kClapVersion, initModule, deinitModule, factory};

} // extern "C"
