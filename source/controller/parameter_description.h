// The ParameterInfo of one row of the parameter table, with the flags and ID
// that a parameter class is constructed with and the root unit; shared by
// the parameter classes and the controller's plain Bypass parameter.
#pragma once

#include "parameter_table.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/ivstunits.h"

#include <type_traits>

namespace ferrovane
{

static_assert(std::is_same_v<Steinberg::Vst::ParamID, decltype(kDriveParameter.id)>);

// The one unit: Drive belongs to it, the other parameters to the root unit.
inline constexpr Steinberg::Vst::UnitID kDriveUnitId = 1;

// The VST 3 flags of a row: every parameter can be automated.
constexpr Steinberg::int32 parameterFlags(const ParameterDefinition& definition)
{
    using Steinberg::Vst::ParameterInfo;
    return ParameterInfo::kCanAutomate | (definition.isBypass ? ParameterInfo::kIsBypass : 0);
}

Steinberg::Vst::ParameterInfo describeParameter(const ParameterDefinition& definition,
                                                Steinberg::int32 flags, Steinberg::int32 id);

} // namespace ferrovane
