// The factory a module's entry gives for CLAP_PLUGIN_FACTORY_ID: its plug-in
// classes' descriptors and their instances.
#pragma once

#include "clap/plugin.h"

inline constexpr char CLAP_PLUGIN_FACTORY_ID[] = "clap.plugin-factory";

extern "C"
{

    struct clap_plugin_factory
    {
        // [thread-safe]
        std::uint32_t(CLAP_ABI* get_plugin_count)(const clap_plugin_factory* factory);
        // [thread-safe] Null past the count.
        const clap_plugin_descriptor_t*(CLAP_ABI* get_plugin_descriptor)(
            const clap_plugin_factory* factory, std::uint32_t index);
        // [main-thread] Null for an unknown id; the host calls init next.
        const clap_plugin_t*(CLAP_ABI* create_plugin)(const clap_plugin_factory* factory,
                                                      const clap_host_t* host,
                                                      const char* plugin_id);
    };
    using clap_plugin_factory_t = clap_plugin_factory;

} // extern "C"
