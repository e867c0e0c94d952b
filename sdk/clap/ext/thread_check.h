// [thread-safe] The host tells which of its threads the caller is on.
#pragma once

#include "clap/host.h"

inline constexpr char CLAP_EXT_THREAD_CHECK[] = "clap.thread-check";

extern "C"
{

    struct clap_host_thread_check
    {
        bool(CLAP_ABI* is_main_thread)(const clap_host_t* host);
        bool(CLAP_ABI* is_audio_thread)(const clap_host_t* host);
    };
    using clap_host_thread_check_t = clap_host_thread_check;

} // extern "C"
