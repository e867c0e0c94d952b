// The events that reach a plug-in in process and flush, and the lists that
// carry them. Only the core space's parameter events are declared whole; a
// plug-in reads any other event's header and passes over it.
#pragma once

#include "clap/abi.h"

extern "C"
{

    struct clap_event_header
    {
        std::uint32_t size; // of the whole event, this header included
        std::uint32_t time; // frame within the block
        std::uint16_t space_id;
        std::uint16_t type;
        std::uint32_t flags;
    };
    using clap_event_header_t = clap_event_header;

    struct clap_event_param_value
    {
        clap_event_header_t header;
        clap_id param_id;
        void* cookie;
        // -1 where the event is for every note, port, channel or key.
        std::int32_t note_id;
        std::int16_t port_index;
        std::int16_t channel;
        std::int16_t key;
        double value;
    };
    using clap_event_param_value_t = clap_event_param_value;

    struct clap_event_param_gesture
    {
        clap_event_header_t header;
        clap_id param_id;
    };
    using clap_event_param_gesture_t = clap_event_param_gesture;

    struct clap_input_events
    {
        void* ctx;
        std::uint32_t(CLAP_ABI* size)(const clap_input_events* list);
        const clap_event_header_t*(CLAP_ABI* get)(const clap_input_events* list,
                                                  std::uint32_t index);
    };
    using clap_input_events_t = clap_input_events;

    struct clap_output_events
    {
        void* ctx;
        // False when the list could not take the event.
        bool(CLAP_ABI* try_push)(const clap_output_events* list, const clap_event_header_t* event);
    };
    using clap_output_events_t = clap_output_events;

} // extern "C"

inline constexpr std::uint16_t CLAP_CORE_EVENT_SPACE_ID = 0;

// Event flags.
inline constexpr std::uint32_t CLAP_EVENT_IS_LIVE = 1u << 0;
inline constexpr std::uint32_t CLAP_EVENT_DONT_RECORD = 1u << 1;

// Event types of the core space.
inline constexpr std::uint16_t CLAP_EVENT_NOTE_ON = 0;
inline constexpr std::uint16_t CLAP_EVENT_NOTE_OFF = 1;
inline constexpr std::uint16_t CLAP_EVENT_NOTE_CHOKE = 2;
inline constexpr std::uint16_t CLAP_EVENT_NOTE_END = 3;
inline constexpr std::uint16_t CLAP_EVENT_NOTE_EXPRESSION = 4;
inline constexpr std::uint16_t CLAP_EVENT_PARAM_VALUE = 5;
inline constexpr std::uint16_t CLAP_EVENT_PARAM_MOD = 6;
inline constexpr std::uint16_t CLAP_EVENT_PARAM_GESTURE_BEGIN = 7;
inline constexpr std::uint16_t CLAP_EVENT_PARAM_GESTURE_END = 8;
inline constexpr std::uint16_t CLAP_EVENT_TRANSPORT = 9;
inline constexpr std::uint16_t CLAP_EVENT_MIDI = 10;
inline constexpr std::uint16_t CLAP_EVENT_MIDI_SYSEX = 11;
inline constexpr std::uint16_t CLAP_EVENT_MIDI2 = 12;
