// [main-thread] Periodic timers that the host's main loop runs for the plug-in.
#pragma once

#include "clap/plugin.h"

inline constexpr char CLAP_EXT_TIMER_SUPPORT[] = "clap.timer-support";

extern "C"
{

    struct clap_plugin_timer_support
    {
        void(CLAP_ABI* on_timer)(const clap_plugin_t* plugin, clap_id timer_id);
    };
    using clap_plugin_timer_support_t = clap_plugin_timer_support;

    struct clap_host_timer_support
    {
        // The host may lengthen a short period.
        bool(CLAP_ABI* register_timer)(const clap_host_t* host, std::uint32_t period_ms,
                                       clap_id* timer_id);
        bool(CLAP_ABI* unregister_timer)(const clap_host_t* host, clap_id timer_id);
    };
    using clap_host_timer_support_t = clap_host_timer_support;

} // extern "C"
