// [main-thread, audio-thread] Frames the plug-in sounds on after silence;
// UINT32_MAX for an endless tail.
#pragma once

#include "clap/plugin.h"

inline constexpr char CLAP_EXT_TAIL[] = "clap.tail";

extern "C"
{

    struct clap_plugin_tail
    {
        std::uint32_t(CLAP_ABI* get)(const clap_plugin_t* plugin);
    };
    using clap_plugin_tail_t = clap_plugin_tail;

} // extern "C"
