// [main-thread] The plug-in's state saved to and loaded from the host's streams.
#pragma once

#include "clap/plugin.h"
#include "clap/stream.h"

inline constexpr char CLAP_EXT_STATE[] = "clap.state";

extern "C"
{

    struct clap_plugin_state
    {
        bool(CLAP_ABI* save)(const clap_plugin_t* plugin, const clap_ostream_t* stream);
        bool(CLAP_ABI* load)(const clap_plugin_t* plugin, const clap_istream_t* stream);
    };
    using clap_plugin_state_t = clap_plugin_state;

    struct clap_host_state
    {
        // [main-thread] The state changed in a way parameters do not show.
        void(CLAP_ABI* mark_dirty)(const clap_host_t* host);
    };
    using clap_host_state_t = clap_host_state;

} // extern "C"
