// [main-thread] Whether the host renders in real time or offline.
#pragma once

#include "clap/plugin.h"

inline constexpr char CLAP_EXT_RENDER[] = "clap.render";

extern "C"
{

    using clap_plugin_render_mode = std::int32_t;

    struct clap_plugin_render
    {
        bool(CLAP_ABI* has_hard_realtime_requirement)(const clap_plugin_t* plugin);
        // True when the mode could be applied.
        bool(CLAP_ABI* set)(const clap_plugin_t* plugin, clap_plugin_render_mode mode);
    };
    using clap_plugin_render_t = clap_plugin_render;

} // extern "C"

inline constexpr clap_plugin_render_mode CLAP_RENDER_REALTIME = 0;
inline constexpr clap_plugin_render_mode CLAP_RENDER_OFFLINE = 1;
