// One block as the host hands it to process: its audio buffers, one per
// port, and its event lists.
#pragma once

#include "clap/events.h"

extern "C"
{

    struct clap_audio_buffer
    {
        // One of the two is set: 32-bit or 64-bit samples, one array per channel.
        float** data32;
        double** data64;
        std::uint32_t channel_count;
        std::uint32_t latency;
        // Bit c set: every sample of channel c equals its first (a hint).
        std::uint64_t constant_mask;
    };
    using clap_audio_buffer_t = clap_audio_buffer;

    // Transport events are not read here; the block only points to one.
    struct clap_event_transport;

    struct clap_process
    {
        // -1 when the host has no steady clock.
        std::int64_t steady_time;
        std::uint32_t frames_count;
        const clap_event_transport* transport;
        const clap_audio_buffer_t* audio_inputs;
        clap_audio_buffer_t* audio_outputs;
        std::uint32_t audio_inputs_count;
        std::uint32_t audio_outputs_count;
        // Sorted by time.
        const clap_input_events_t* in_events;
        const clap_output_events_t* out_events;
    };
    using clap_process_t = clap_process;

    using clap_process_status = std::int32_t;

} // extern "C"

inline constexpr clap_process_status CLAP_PROCESS_ERROR = 0;
inline constexpr clap_process_status CLAP_PROCESS_CONTINUE = 1;
inline constexpr clap_process_status CLAP_PROCESS_CONTINUE_IF_NOT_QUIET = 2;
inline constexpr clap_process_status CLAP_PROCESS_TAIL = 3;
inline constexpr clap_process_status CLAP_PROCESS_SLEEP = 4;
