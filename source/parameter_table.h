// What each of the four parameters is, once: the controller registers the
// parameters from these rows, the engine takes its starting values from their
// defaults, and the LV2 and CLAP plug-ins describe their controls with them.
// No framework type: each format's glue turns a row into its own form.
#pragma once

#include "parameter_ids.h"

#include <cstdint>

namespace ferrovane
{

struct ParameterDefinition
{
    std::uint32_t id;
    // ASCII; the VST 3 ParameterInfo holds them widened to UTF-16.
    const char* title;
    const char* units;
    // 0 for a continuous parameter, 1 for a switch.
    std::int32_t stepCount;
    double defaultNormalized;
    // Every parameter is automatable; this one is the host's bypass.
    bool isBypass;
};

namespace vst = Steinberg::Vst;

// clang-format off
inline constexpr ParameterDefinition kDriveParameter{vst::kDriveId, "Drive", "dB", 0, 0.5, false};
inline constexpr ParameterDefinition kHQParameter{vst::kHQId, "HQ", "", 1, 0.0, false};
inline constexpr ParameterDefinition kBWParameter{vst::kBWId, "BW", "", 1, 0.0, false};
inline constexpr ParameterDefinition kBypassParameter{vst::kBypassId, "Bypass", "", 1, 0.0, true};
// clang-format on

} // namespace ferrovane
