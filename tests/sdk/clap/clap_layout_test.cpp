// Every CLAP structure that the plug-in and our test host share, against the
// sizes and offsets that the interface's C definitions give on the two
// 64-bit targets we build (x86_64 Linux, LP64, and x86_64 Windows, LLP64:
// the same numbers, but for C's unsigned long, the X11 window id), and the
// constants and extension names hosts look us up by.
#include "clap/entry.h"
#include "clap/ext/audio_ports.h"
#include "clap/ext/gui.h"
#include "clap/ext/latency.h"
#include "clap/ext/params.h"
#include "clap/ext/posix_fd_support.h"
#include "clap/ext/render.h"
#include "clap/ext/state.h"
#include "clap/ext/tail.h"
#include "clap/ext/thread_check.h"
#include "clap/ext/timer_support.h"
#include "clap/plugin_factory.h"
#include "clap/plugin_features.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

namespace
{

struct Fact
{
    const char* what;
    std::size_t actual;
    std::size_t expected;
};

#define SIZE_OF(type, expected)                                                                    \
    Fact                                                                                           \
    {                                                                                              \
        "sizeof " #type, sizeof(type), expected                                                    \
    }
#define ALIGN_OF(type, expected)                                                                   \
    Fact                                                                                           \
    {                                                                                              \
        "alignof " #type, alignof(type), expected                                                  \
    }
#define OFFSET_OF(type, member, expected)                                                          \
    Fact                                                                                           \
    {                                                                                              \
#type "::" #member, offsetof(type, member), expected                                       \
    }

constexpr std::size_t kXwnd =
#if defined(_WIN32)
    4;
#else
    8;
#endif

const Fact kLayout[] = {
    SIZE_OF(clap_version_t, 12),
    ALIGN_OF(clap_version_t, 4),
    OFFSET_OF(clap_version_t, revision, 8),
    SIZE_OF(clap_id, 4),

    SIZE_OF(clap_plugin_entry_t, 40),
    OFFSET_OF(clap_plugin_entry_t, init, 16),
    OFFSET_OF(clap_plugin_entry_t, deinit, 24),
    OFFSET_OF(clap_plugin_entry_t, get_factory, 32),

    SIZE_OF(clap_plugin_factory_t, 24),
    OFFSET_OF(clap_plugin_factory_t, get_plugin_descriptor, 8),
    OFFSET_OF(clap_plugin_factory_t, create_plugin, 16),

    SIZE_OF(clap_plugin_descriptor_t, 88),
    OFFSET_OF(clap_plugin_descriptor_t, id, 16),
    OFFSET_OF(clap_plugin_descriptor_t, name, 24),
    OFFSET_OF(clap_plugin_descriptor_t, vendor, 32),
    OFFSET_OF(clap_plugin_descriptor_t, url, 40),
    OFFSET_OF(clap_plugin_descriptor_t, manual_url, 48),
    OFFSET_OF(clap_plugin_descriptor_t, support_url, 56),
    OFFSET_OF(clap_plugin_descriptor_t, version, 64),
    OFFSET_OF(clap_plugin_descriptor_t, description, 72),
    OFFSET_OF(clap_plugin_descriptor_t, features, 80),

    SIZE_OF(clap_plugin_t, 96),
    OFFSET_OF(clap_plugin_t, plugin_data, 8),
    OFFSET_OF(clap_plugin_t, init, 16),
    OFFSET_OF(clap_plugin_t, destroy, 24),
    OFFSET_OF(clap_plugin_t, activate, 32),
    OFFSET_OF(clap_plugin_t, deactivate, 40),
    OFFSET_OF(clap_plugin_t, start_processing, 48),
    OFFSET_OF(clap_plugin_t, stop_processing, 56),
    OFFSET_OF(clap_plugin_t, reset, 64),
    OFFSET_OF(clap_plugin_t, process, 72),
    OFFSET_OF(clap_plugin_t, get_extension, 80),
    OFFSET_OF(clap_plugin_t, on_main_thread, 88),

    SIZE_OF(clap_host_t, 88),
    OFFSET_OF(clap_host_t, host_data, 16),
    OFFSET_OF(clap_host_t, name, 24),
    OFFSET_OF(clap_host_t, vendor, 32),
    OFFSET_OF(clap_host_t, url, 40),
    OFFSET_OF(clap_host_t, version, 48),
    OFFSET_OF(clap_host_t, get_extension, 56),
    OFFSET_OF(clap_host_t, request_restart, 64),
    OFFSET_OF(clap_host_t, request_process, 72),
    OFFSET_OF(clap_host_t, request_callback, 80),

    SIZE_OF(clap_event_header_t, 16),
    ALIGN_OF(clap_event_header_t, 4),
    OFFSET_OF(clap_event_header_t, time, 4),
    OFFSET_OF(clap_event_header_t, space_id, 8),
    OFFSET_OF(clap_event_header_t, type, 10),
    OFFSET_OF(clap_event_header_t, flags, 12),
    SIZE_OF(clap_event_param_value_t, 56),
    OFFSET_OF(clap_event_param_value_t, param_id, 16),
    OFFSET_OF(clap_event_param_value_t, cookie, 24),
    OFFSET_OF(clap_event_param_value_t, note_id, 32),
    OFFSET_OF(clap_event_param_value_t, port_index, 36),
    OFFSET_OF(clap_event_param_value_t, channel, 38),
    OFFSET_OF(clap_event_param_value_t, key, 40),
    OFFSET_OF(clap_event_param_value_t, value, 48),
    SIZE_OF(clap_event_param_gesture_t, 20),
    OFFSET_OF(clap_event_param_gesture_t, param_id, 16),
    SIZE_OF(clap_input_events_t, 24),
    OFFSET_OF(clap_input_events_t, size, 8),
    OFFSET_OF(clap_input_events_t, get, 16),
    SIZE_OF(clap_output_events_t, 16),
    OFFSET_OF(clap_output_events_t, try_push, 8),

    SIZE_OF(clap_audio_buffer_t, 32),
    OFFSET_OF(clap_audio_buffer_t, data64, 8),
    OFFSET_OF(clap_audio_buffer_t, channel_count, 16),
    OFFSET_OF(clap_audio_buffer_t, latency, 20),
    OFFSET_OF(clap_audio_buffer_t, constant_mask, 24),
    SIZE_OF(clap_process_t, 64),
    OFFSET_OF(clap_process_t, frames_count, 8),
    OFFSET_OF(clap_process_t, transport, 16),
    OFFSET_OF(clap_process_t, audio_inputs, 24),
    OFFSET_OF(clap_process_t, audio_outputs, 32),
    OFFSET_OF(clap_process_t, audio_inputs_count, 40),
    OFFSET_OF(clap_process_t, audio_outputs_count, 44),
    OFFSET_OF(clap_process_t, in_events, 48),
    OFFSET_OF(clap_process_t, out_events, 56),

    SIZE_OF(clap_istream_t, 16),
    OFFSET_OF(clap_istream_t, read, 8),
    SIZE_OF(clap_ostream_t, 16),
    OFFSET_OF(clap_ostream_t, write, 8),

    SIZE_OF(clap_audio_port_info_t, 288),
    OFFSET_OF(clap_audio_port_info_t, name, 4),
    OFFSET_OF(clap_audio_port_info_t, flags, 260),
    OFFSET_OF(clap_audio_port_info_t, channel_count, 264),
    OFFSET_OF(clap_audio_port_info_t, port_type, 272),
    OFFSET_OF(clap_audio_port_info_t, in_place_pair, 280),
    SIZE_OF(clap_plugin_audio_ports_t, 16),

    SIZE_OF(clap_param_info_t, 1320),
    OFFSET_OF(clap_param_info_t, flags, 4),
    OFFSET_OF(clap_param_info_t, cookie, 8),
    OFFSET_OF(clap_param_info_t, name, 16),
    OFFSET_OF(clap_param_info_t, module, 272),
    OFFSET_OF(clap_param_info_t, min_value, 1296),
    OFFSET_OF(clap_param_info_t, max_value, 1304),
    OFFSET_OF(clap_param_info_t, default_value, 1312),
    SIZE_OF(clap_plugin_params_t, 48),
    OFFSET_OF(clap_plugin_params_t, get_info, 8),
    OFFSET_OF(clap_plugin_params_t, get_value, 16),
    OFFSET_OF(clap_plugin_params_t, value_to_text, 24),
    OFFSET_OF(clap_plugin_params_t, text_to_value, 32),
    OFFSET_OF(clap_plugin_params_t, flush, 40),
    SIZE_OF(clap_host_params_t, 24),
    OFFSET_OF(clap_host_params_t, clear, 8),
    OFFSET_OF(clap_host_params_t, request_flush, 16),

    SIZE_OF(clap_plugin_state_t, 16),
    OFFSET_OF(clap_plugin_state_t, load, 8),
    SIZE_OF(clap_host_state_t, 8),
    SIZE_OF(clap_plugin_latency_t, 8),
    SIZE_OF(clap_plugin_tail_t, 8),
    SIZE_OF(clap_plugin_render_t, 16),
    OFFSET_OF(clap_plugin_render_t, set, 8),
    SIZE_OF(clap_host_thread_check_t, 16),
    OFFSET_OF(clap_host_thread_check_t, is_audio_thread, 8),
    SIZE_OF(clap_plugin_timer_support_t, 8),
    SIZE_OF(clap_host_timer_support_t, 16),
    OFFSET_OF(clap_host_timer_support_t, unregister_timer, 8),
    SIZE_OF(clap_plugin_posix_fd_support_t, 8),
    SIZE_OF(clap_host_posix_fd_support_t, 24),
    OFFSET_OF(clap_host_posix_fd_support_t, modify_fd, 8),
    OFFSET_OF(clap_host_posix_fd_support_t, unregister_fd, 16),

    SIZE_OF(clap_xwnd, kXwnd),
    SIZE_OF(clap_window_t, 16),
    OFFSET_OF(clap_window_t, x11, 8),
    OFFSET_OF(clap_window_t, win32, 8),
    SIZE_OF(clap_gui_resize_hints_t, 12),
    OFFSET_OF(clap_gui_resize_hints_t, can_resize_vertically, 1),
    OFFSET_OF(clap_gui_resize_hints_t, preserve_aspect_ratio, 2),
    OFFSET_OF(clap_gui_resize_hints_t, aspect_ratio_width, 4),
    OFFSET_OF(clap_gui_resize_hints_t, aspect_ratio_height, 8),
    SIZE_OF(clap_plugin_gui_t, 120),
    OFFSET_OF(clap_plugin_gui_t, get_preferred_api, 8),
    OFFSET_OF(clap_plugin_gui_t, create, 16),
    OFFSET_OF(clap_plugin_gui_t, destroy, 24),
    OFFSET_OF(clap_plugin_gui_t, set_scale, 32),
    OFFSET_OF(clap_plugin_gui_t, get_size, 40),
    OFFSET_OF(clap_plugin_gui_t, can_resize, 48),
    OFFSET_OF(clap_plugin_gui_t, get_resize_hints, 56),
    OFFSET_OF(clap_plugin_gui_t, adjust_size, 64),
    OFFSET_OF(clap_plugin_gui_t, set_size, 72),
    OFFSET_OF(clap_plugin_gui_t, set_parent, 80),
    OFFSET_OF(clap_plugin_gui_t, set_transient, 88),
    OFFSET_OF(clap_plugin_gui_t, suggest_title, 96),
    OFFSET_OF(clap_plugin_gui_t, show, 104),
    OFFSET_OF(clap_plugin_gui_t, hide, 112),
    SIZE_OF(clap_host_gui_t, 40),
    OFFSET_OF(clap_host_gui_t, request_resize, 8),
    OFFSET_OF(clap_host_gui_t, closed, 32),
};

TEST(ClapLayoutTest, EveryStructureHasTheInterfacesLayout)
{
    for (const Fact& fact : kLayout)
        EXPECT_EQ(fact.actual, fact.expected) << fact.what;
}

struct Name
{
    const char* actual;
    const char* expected;
};

TEST(ClapLayoutTest, NamesAreTheInterfaces)
{
    const Name names[] = {
        {CLAP_PLUGIN_FACTORY_ID, "clap.plugin-factory"},
        {CLAP_EXT_AUDIO_PORTS, "clap.audio-ports"},
        {CLAP_PORT_MONO, "mono"},
        {CLAP_PORT_STEREO, "stereo"},
        {CLAP_EXT_PARAMS, "clap.params"},
        {CLAP_EXT_STATE, "clap.state"},
        {CLAP_EXT_LATENCY, "clap.latency"},
        {CLAP_EXT_TAIL, "clap.tail"},
        {CLAP_EXT_RENDER, "clap.render"},
        {CLAP_EXT_THREAD_CHECK, "clap.thread-check"},
        {CLAP_EXT_TIMER_SUPPORT, "clap.timer-support"},
        {CLAP_EXT_POSIX_FD_SUPPORT, "clap.posix-fd-support"},
        {CLAP_EXT_GUI, "clap.gui"},
        {CLAP_WINDOW_API_X11, "x11"},
        {CLAP_WINDOW_API_WIN32, "win32"},
        {CLAP_PLUGIN_FEATURE_AUDIO_EFFECT, "audio-effect"},
        {CLAP_PLUGIN_FEATURE_DISTORTION, "distortion"},
        {CLAP_PLUGIN_FEATURE_MONO, "mono"},
        {CLAP_PLUGIN_FEATURE_STEREO, "stereo"},
    };
    for (const Name& name : names)
        EXPECT_EQ(std::string(name.actual), name.expected);
}

TEST(ClapLayoutTest, ConstantsAreTheInterfaces)
{
    const Fact constants[] = {
        {"version", kClapVersion.major * 100 + kClapVersion.minor, 102},
        {"CLAP_INVALID_ID", CLAP_INVALID_ID, 0xFFFFFFFFu},
        {"CLAP_NAME_SIZE", CLAP_NAME_SIZE, 256},
        {"CLAP_PATH_SIZE", CLAP_PATH_SIZE, 1024},
        {"CLAP_EVENT_PARAM_VALUE", CLAP_EVENT_PARAM_VALUE, 5},
        {"CLAP_EVENT_PARAM_MOD", CLAP_EVENT_PARAM_MOD, 6},
        {"CLAP_EVENT_PARAM_GESTURE_BEGIN", CLAP_EVENT_PARAM_GESTURE_BEGIN, 7},
        {"CLAP_EVENT_PARAM_GESTURE_END", CLAP_EVENT_PARAM_GESTURE_END, 8},
        {"CLAP_EVENT_TRANSPORT", CLAP_EVENT_TRANSPORT, 9},
        {"CLAP_EVENT_MIDI2", CLAP_EVENT_MIDI2, 12},
        {"CLAP_PROCESS_CONTINUE", CLAP_PROCESS_CONTINUE, 1},
        {"CLAP_PROCESS_SLEEP", CLAP_PROCESS_SLEEP, 4},
        {"CLAP_AUDIO_PORT_IS_MAIN", CLAP_AUDIO_PORT_IS_MAIN, 1},
        {"CLAP_PARAM_IS_STEPPED", CLAP_PARAM_IS_STEPPED, 1},
        {"CLAP_PARAM_IS_BYPASS", CLAP_PARAM_IS_BYPASS, 16},
        {"CLAP_PARAM_IS_AUTOMATABLE", CLAP_PARAM_IS_AUTOMATABLE, 32},
        {"CLAP_PARAM_IS_MODULATABLE", CLAP_PARAM_IS_MODULATABLE, 1024},
        {"CLAP_PARAM_REQUIRES_PROCESS", CLAP_PARAM_REQUIRES_PROCESS, 32768},
        {"CLAP_PARAM_IS_ENUM", CLAP_PARAM_IS_ENUM, 65536},
        {"CLAP_PARAM_RESCAN_VALUES", CLAP_PARAM_RESCAN_VALUES, 1},
        {"CLAP_PARAM_RESCAN_ALL", CLAP_PARAM_RESCAN_ALL, 8},
        {"CLAP_RENDER_OFFLINE", CLAP_RENDER_OFFLINE, 1},
        {"CLAP_POSIX_FD_READ", CLAP_POSIX_FD_READ, 1},
        {"CLAP_POSIX_FD_WRITE", CLAP_POSIX_FD_WRITE, 2},
        {"CLAP_POSIX_FD_ERROR", CLAP_POSIX_FD_ERROR, 4},
    };
    for (const Fact& fact : constants)
        EXPECT_EQ(fact.actual, fact.expected) << fact.what;
}

} // namespace
