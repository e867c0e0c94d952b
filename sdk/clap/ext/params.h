// The plug-in's parameters: [main-thread] descriptions, values and texts in
// plain units; flush [active & !processing: audio-thread, !active: main-thread]
// applies events while no block is being processed.
#pragma once

#include "clap/plugin.h"

inline constexpr char CLAP_EXT_PARAMS[] = "clap.params";

// Parameter flags.
inline constexpr std::uint32_t CLAP_PARAM_IS_STEPPED = 1u << 0;
inline constexpr std::uint32_t CLAP_PARAM_IS_PERIODIC = 1u << 1;
inline constexpr std::uint32_t CLAP_PARAM_IS_HIDDEN = 1u << 2;
inline constexpr std::uint32_t CLAP_PARAM_IS_READONLY = 1u << 3;
// Stepped as well, 0 off and 1 on.
inline constexpr std::uint32_t CLAP_PARAM_IS_BYPASS = 1u << 4;
inline constexpr std::uint32_t CLAP_PARAM_IS_AUTOMATABLE = 1u << 5;
inline constexpr std::uint32_t CLAP_PARAM_IS_AUTOMATABLE_PER_NOTE_ID = 1u << 6;
inline constexpr std::uint32_t CLAP_PARAM_IS_AUTOMATABLE_PER_KEY = 1u << 7;
inline constexpr std::uint32_t CLAP_PARAM_IS_AUTOMATABLE_PER_CHANNEL = 1u << 8;
inline constexpr std::uint32_t CLAP_PARAM_IS_AUTOMATABLE_PER_PORT = 1u << 9;
inline constexpr std::uint32_t CLAP_PARAM_IS_MODULATABLE = 1u << 10;
inline constexpr std::uint32_t CLAP_PARAM_REQUIRES_PROCESS = 1u << 15;
inline constexpr std::uint32_t CLAP_PARAM_IS_ENUM = 1u << 16;

// Rescan flags of the host's half.
inline constexpr std::uint32_t CLAP_PARAM_RESCAN_VALUES = 1u << 0;
inline constexpr std::uint32_t CLAP_PARAM_RESCAN_TEXT = 1u << 1;
inline constexpr std::uint32_t CLAP_PARAM_RESCAN_INFO = 1u << 2;
inline constexpr std::uint32_t CLAP_PARAM_RESCAN_ALL = 1u << 3;

extern "C"
{

    using clap_param_info_flags = std::uint32_t;

    struct clap_param_info
    {
        clap_id id;
        clap_param_info_flags flags;
        // Handed back in the parameter's events; may be null.
        void* cookie;
        char name[CLAP_NAME_SIZE];
        // Where the parameter sits in a tree, '/' between levels; may be empty.
        char module[CLAP_PATH_SIZE];
        double min_value;
        double max_value;
        double default_value;
    };
    using clap_param_info_t = clap_param_info;

    struct clap_plugin_params
    {
        std::uint32_t(CLAP_ABI* count)(const clap_plugin_t* plugin);
        bool(CLAP_ABI* get_info)(const clap_plugin_t* plugin, std::uint32_t param_index,
                                 clap_param_info_t* param_info);
        bool(CLAP_ABI* get_value)(const clap_plugin_t* plugin, clap_id param_id, double* out_value);
        // The text into out_buffer of out_buffer_capacity bytes, zero included.
        bool(CLAP_ABI* value_to_text)(const clap_plugin_t* plugin, clap_id param_id, double value,
                                      char* out_buffer, std::uint32_t out_buffer_capacity);
        bool(CLAP_ABI* text_to_value)(const clap_plugin_t* plugin, clap_id param_id,
                                      const char* param_value_text, double* out_value);
        void(CLAP_ABI* flush)(const clap_plugin_t* plugin, const clap_input_events_t* in,
                              const clap_output_events_t* out);
    };
    using clap_plugin_params_t = clap_plugin_params;

    struct clap_host_params
    {
        // [main-thread]
        void(CLAP_ABI* rescan)(const clap_host_t* host, std::uint32_t flags);
        // [main-thread]
        void(CLAP_ABI* clear)(const clap_host_t* host, clap_id param_id, std::uint32_t flags);
        // [thread-safe, never the audio thread] Call flush or process soon.
        void(CLAP_ABI* request_flush)(const clap_host_t* host);
    };
    using clap_host_params_t = clap_host_params;

} // extern "C"
