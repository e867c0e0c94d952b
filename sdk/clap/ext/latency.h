// [main-thread & (activating or active)] The plug-in's latency in frames.
#pragma once

#include "clap/plugin.h"

inline constexpr char CLAP_EXT_LATENCY[] = "clap.latency";

extern "C"
{

    struct clap_plugin_latency
    {
        std::uint32_t(CLAP_ABI* get)(const clap_plugin_t* plugin);
    };
    using clap_plugin_latency_t = clap_plugin_latency;

} // extern "C"
