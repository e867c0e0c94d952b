// [main-thread] The plug-in's editor, embedded in a window of the host's
// (or floating). Sizes are in the window system's pixels: physical on X11
// and Win32, where the host tells the scale with set_scale.
#pragma once

#include "clap/plugin.h"

inline constexpr char CLAP_EXT_GUI[] = "clap.gui";
inline constexpr char CLAP_WINDOW_API_WIN32[] = "win32";
inline constexpr char CLAP_WINDOW_API_COCOA[] = "cocoa";
inline constexpr char CLAP_WINDOW_API_X11[] = "x11";
inline constexpr char CLAP_WINDOW_API_WAYLAND[] = "wayland";

extern "C"
{

    using clap_hwnd = void*;
    using clap_nsview = void*;
    // An X11 window id, in C's unsigned long (32 bits on 64-bit Windows).
    using clap_xwnd = unsigned long;

    struct clap_window
    {
        const char* api; // one of the CLAP_WINDOW_API_ names
        union
        {
            clap_nsview cocoa;
            clap_xwnd x11;
            clap_hwnd win32;
            void* ptr;
        };
    };
    using clap_window_t = clap_window;

    struct clap_gui_resize_hints
    {
        bool can_resize_horizontally;
        bool can_resize_vertically;
        bool preserve_aspect_ratio;
        std::uint32_t aspect_ratio_width;
        std::uint32_t aspect_ratio_height;
    };
    using clap_gui_resize_hints_t = clap_gui_resize_hints;

    struct clap_plugin_gui
    {
        bool(CLAP_ABI* is_api_supported)(const clap_plugin_t* plugin, const char* api,
                                         bool is_floating);
        // *api is set to one of the CLAP_WINDOW_API_ constants themselves.
        bool(CLAP_ABI* get_preferred_api)(const clap_plugin_t* plugin, const char** api,
                                          bool* is_floating);
        bool(CLAP_ABI* create)(const clap_plugin_t* plugin, const char* api, bool is_floating);
        void(CLAP_ABI* destroy)(const clap_plugin_t* plugin);
        bool(CLAP_ABI* set_scale)(const clap_plugin_t* plugin, double scale);
        bool(CLAP_ABI* get_size)(const clap_plugin_t* plugin, std::uint32_t* width,
                                 std::uint32_t* height);
        bool(CLAP_ABI* can_resize)(const clap_plugin_t* plugin);
        bool(CLAP_ABI* get_resize_hints)(const clap_plugin_t* plugin,
                                         clap_gui_resize_hints_t* hints);
        bool(CLAP_ABI* adjust_size)(const clap_plugin_t* plugin, std::uint32_t* width,
                                    std::uint32_t* height);
        bool(CLAP_ABI* set_size)(const clap_plugin_t* plugin, std::uint32_t width,
                                 std::uint32_t height);
        bool(CLAP_ABI* set_parent)(const clap_plugin_t* plugin, const clap_window_t* window);
        bool(CLAP_ABI* set_transient)(const clap_plugin_t* plugin, const clap_window_t* window);
        void(CLAP_ABI* suggest_title)(const clap_plugin_t* plugin, const char* title);
        bool(CLAP_ABI* show)(const clap_plugin_t* plugin);
        bool(CLAP_ABI* hide)(const clap_plugin_t* plugin);
    };
    using clap_plugin_gui_t = clap_plugin_gui;

    struct clap_host_gui
    {
        void(CLAP_ABI* resize_hints_changed)(const clap_host_t* host);
        bool(CLAP_ABI* request_resize)(const clap_host_t* host, std::uint32_t width,
                                       std::uint32_t height);
        bool(CLAP_ABI* request_show)(const clap_host_t* host);
        bool(CLAP_ABI* request_hide)(const clap_host_t* host);
        void(CLAP_ABI* closed)(const clap_host_t* host, bool was_destroyed);
    };
    using clap_host_gui_t = clap_host_gui;

} // extern "C"
