// [main-thread] The plug-in's audio ports, asked while it is not active.
#pragma once

#include "clap/plugin.h"

inline constexpr char CLAP_EXT_AUDIO_PORTS[] = "clap.audio-ports";
inline constexpr char CLAP_PORT_MONO[] = "mono";
inline constexpr char CLAP_PORT_STEREO[] = "stereo";

// Port flags.
inline constexpr std::uint32_t CLAP_AUDIO_PORT_IS_MAIN = 1u << 0;
inline constexpr std::uint32_t CLAP_AUDIO_PORT_SUPPORTS_64BITS = 1u << 1;
inline constexpr std::uint32_t CLAP_AUDIO_PORT_PREFERS_64BITS = 1u << 2;
inline constexpr std::uint32_t CLAP_AUDIO_PORT_REQUIRES_COMMON_SAMPLE_SIZE = 1u << 3;

extern "C"
{

    struct clap_audio_port_info
    {
        clap_id id;
        char name[CLAP_NAME_SIZE];
        std::uint32_t flags;
        std::uint32_t channel_count;
        // CLAP_PORT_MONO, CLAP_PORT_STEREO, another type's name, or null.
        const char* port_type;
        // The port of the other direction that may share this one's buffers,
        // or CLAP_INVALID_ID.
        clap_id in_place_pair;
    };
    using clap_audio_port_info_t = clap_audio_port_info;

    struct clap_plugin_audio_ports
    {
        std::uint32_t(CLAP_ABI* count)(const clap_plugin_t* plugin, bool is_input);
        bool(CLAP_ABI* get)(const clap_plugin_t* plugin, std::uint32_t index, bool is_input,
                            clap_audio_port_info_t* info);
    };
    using clap_plugin_audio_ports_t = clap_plugin_audio_ports;

} // extern "C"
