// What each of the four parameters is, once: the controller registers the
// parameters from these rows, and the component takes its starting values
// from their defaults.
#pragma once

#include "parameter_ids.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/ivstunits.h"

namespace ferrovane
{

namespace vst = Steinberg::Vst;

struct ParameterDefinition
{
    vst::ParamID id;
    // ASCII; the parameter's ParameterInfo holds them widened to UTF-16.
    const char* title;
    const char* units;
    Steinberg::int32 stepCount;
    vst::ParamValue defaultNormalized;
    Steinberg::int32 flags;
    // The unit that the controller puts the parameter in once it is registered;
    // every parameter is constructed in the root unit.
    vst::UnitID unitId;
};

// The one unit: Drive belongs to it, the other parameters to the root unit.
inline constexpr vst::UnitID kDriveUnitId = 1;
inline constexpr Steinberg::int32 kAutomatable = vst::ParameterInfo::kCanAutomate;

// clang-format off
inline constexpr ParameterDefinition kDriveParameter{vst::kDriveId, "Drive", "dB", 0, 0.5, kAutomatable, kDriveUnitId};
inline constexpr ParameterDefinition kHQParameter{vst::kHQId, "HQ", "", 1, 0.0, kAutomatable, vst::kRootUnitId};
inline constexpr ParameterDefinition kBWParameter{vst::kBWId, "BW", "", 1, 0.0, kAutomatable, vst::kRootUnitId};
inline constexpr ParameterDefinition kBypassParameter{vst::kBypassId, "Bypass", "", 1, 0.0,
    kAutomatable | vst::ParameterInfo::kIsBypass, vst::kRootUnitId};
// clang-format on

} // namespace ferrovane
