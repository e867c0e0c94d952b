// The host as a plug-in sees it: its names and four calls.
#pragma once

#include "clap/abi.h"

extern "C"
{

    struct clap_host
    {
        clap_version_t clap_version;
        void* host_data;
        const char* name;
        const char* vendor;
        const char* url;
        const char* version;
        // [thread-safe] The host's half of an extension, or null.
        const void*(CLAP_ABI* get_extension)(const clap_host* host, const char* extension_id);
        // [thread-safe] Deactivate and activate the plug-in again.
        void(CLAP_ABI* request_restart)(const clap_host* host);
        // [thread-safe] Activate and process the plug-in.
        void(CLAP_ABI* request_process)(const clap_host* host);
        // [thread-safe] Call the plug-in's on_main_thread soon.
        void(CLAP_ABI* request_callback)(const clap_host* host);
    };
    using clap_host_t = clap_host;

} // extern "C"
