// A plug-in class's descriptor and a plug-in instance's calls. The thread
// each call comes on is named beside it.
#pragma once

#include "clap/host.h"
#include "clap/process.h"

extern "C"
{

    struct clap_plugin_descriptor
    {
        clap_version_t clap_version;
        const char* id; // reverse-domain, stable
        const char* name;
        const char* vendor;
        const char* url;
        const char* manual_url;
        const char* support_url;
        const char* version;
        const char* description;
        // Null-terminated list of feature words (plugin_features.h).
        const char* const* features;
    };
    using clap_plugin_descriptor_t = clap_plugin_descriptor;

    struct clap_plugin
    {
        const clap_plugin_descriptor_t* desc;
        void* plugin_data;
        // [main-thread] Once, after create_plugin; false: destroy follows.
        bool(CLAP_ABI* init)(const clap_plugin* plugin);
        // [main-thread & !active]
        void(CLAP_ABI* destroy)(const clap_plugin* plugin);
        // [main-thread & !active] Frame counts of later blocks lie in min..max.
        bool(CLAP_ABI* activate)(const clap_plugin* plugin, double sample_rate,
                                 std::uint32_t min_frames_count, std::uint32_t max_frames_count);
        // [main-thread & active]
        void(CLAP_ABI* deactivate)(const clap_plugin* plugin);
        // [audio-thread & active & !processing]
        bool(CLAP_ABI* start_processing)(const clap_plugin* plugin);
        // [audio-thread & active & processing]
        void(CLAP_ABI* stop_processing)(const clap_plugin* plugin);
        // [audio-thread & active] Clears the processing's history; values stay.
        void(CLAP_ABI* reset)(const clap_plugin* plugin);
        // [audio-thread & active & processing]
        clap_process_status(CLAP_ABI* process)(const clap_plugin* plugin,
                                               const clap_process_t* process);
        // [thread-safe] The plug-in's half of an extension, or null.
        const void*(CLAP_ABI* get_extension)(const clap_plugin* plugin, const char* id);
        // [main-thread] After the plug-in's host->request_callback.
        void(CLAP_ABI* on_main_thread)(const clap_plugin* plugin);
    };
    using clap_plugin_t = clap_plugin;

} // extern "C"
