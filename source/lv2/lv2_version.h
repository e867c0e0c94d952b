// The plug-ins' LV2 version from the product's version. LV2 hosts compare
// lv2:minorVersion, then lv2:microVersion, and take an odd minor version, or
// 0, for a plug-in under development that they hide from users. So the whole
// version goes into an even minor version: its four parts, each below 100,
// as the digits of a number in base 100, doubled. 1.0.0.0 is 2000000,
// 1.2.3.4 is 2040608; half of it reads as the version, and a later version
// always gives a greater number. The micro version stays 0.
#pragma once

#include <cstdint>

namespace ferrovane::lv2
{

struct ProductVersion
{
    std::uint32_t major;
    std::uint32_t minor;
    std::uint32_t patch;
    std::uint32_t tweak;
};

// Whether the mapping holds for `version`: the parts after the first below
// 100, the first below 1000, which keeps the minor version within the 32-bit
// signed integer that hosts read it into.
constexpr bool fitsMinorVersion(const ProductVersion& version)
{
    return version.major < 1000 && version.minor < 100 && version.patch < 100 &&
           version.tweak < 100;
}

constexpr std::uint32_t minorVersionOf(const ProductVersion& version)
{
    return 2 *
           (((version.major * 100 + version.minor) * 100 + version.patch) * 100 + version.tweak);
}

inline constexpr std::uint32_t kMicroVersion = 0;

} // namespace ferrovane::lv2
