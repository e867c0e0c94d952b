// The one symbol a CLAP module exports, clap_entry: the module's init and
// deinit and the way to its factories. init may come more than once; every
// init that returns true is matched by one deinit.
#pragma once

#include "clap/abi.h"

extern "C"
{

    struct clap_plugin_entry
    {
        clap_version_t clap_version;
        // The path of the module's file (Linux, Windows).
        bool(CLAP_ABI* init)(const char* plugin_path);
        void(CLAP_ABI* deinit)();
        // [thread-safe] Null for a factory the module does not have.
        const void*(CLAP_ABI* get_factory)(const char* factory_id);
    };
    using clap_plugin_entry_t = clap_plugin_entry;

} // extern "C"
