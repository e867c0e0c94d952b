// What every CLAP declaration shares: the calling convention of its function
// pointers, the interface version this layer speaks, ids and the fixed sizes
// of the texts in its structures.
#pragma once

#include <cstdint>

// Every function a CLAP structure points to uses the C convention; on 32-bit
// Windows that is __cdecl, written out so that no compiler default can change it.
#if defined(_WIN32)
#define CLAP_ABI __cdecl
#else
#define CLAP_ABI
#endif

extern "C"
{

    struct clap_version
    {
        std::uint32_t major;
        std::uint32_t minor;
        std::uint32_t revision;
    };
    using clap_version_t = clap_version;

    // Parameters, ports and timers are named by 32-bit ids; all bits set is none.
    using clap_id = std::uint32_t;

} // extern "C"

inline constexpr clap_version_t kClapVersion{1, 2, 1};
// A host or plug-in of major version 0 predates the stable interface.
constexpr bool clapVersionIsCompatible(const clap_version_t& version)
{
    return version.major >= 1;
}

inline constexpr clap_id CLAP_INVALID_ID = UINT32_MAX;
// Room for a name and for a path, the terminating zero included.
inline constexpr std::uint32_t CLAP_NAME_SIZE = 256;
inline constexpr std::uint32_t CLAP_PATH_SIZE = 1024;
