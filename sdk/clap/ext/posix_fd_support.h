// [main-thread] File descriptors that the host's main loop watches for the
// plug-in; on_fd is called while the condition holds (level-triggered).
#pragma once

#include "clap/plugin.h"

inline constexpr char CLAP_EXT_POSIX_FD_SUPPORT[] = "clap.posix-fd-support";

inline constexpr std::uint32_t CLAP_POSIX_FD_READ = 1u << 0;
inline constexpr std::uint32_t CLAP_POSIX_FD_WRITE = 1u << 1;
inline constexpr std::uint32_t CLAP_POSIX_FD_ERROR = 1u << 2;

extern "C"
{

    using clap_posix_fd_flags_t = std::uint32_t;

    struct clap_plugin_posix_fd_support
    {
        void(CLAP_ABI* on_fd)(const clap_plugin_t* plugin, int fd, clap_posix_fd_flags_t flags);
    };
    using clap_plugin_posix_fd_support_t = clap_plugin_posix_fd_support;

    struct clap_host_posix_fd_support
    {
        bool(CLAP_ABI* register_fd)(const clap_host_t* host, int fd, clap_posix_fd_flags_t flags);
        bool(CLAP_ABI* modify_fd)(const clap_host_t* host, int fd, clap_posix_fd_flags_t flags);
        bool(CLAP_ABI* unregister_fd)(const clap_host_t* host, int fd);
    };
    using clap_host_posix_fd_support_t = clap_host_posix_fd_support;

} // extern "C"
