// The ParameterInfo of one row of the parameter table, with the flags and ID
// that a parameter class is constructed with and the root unit; shared by
// the parameter classes and the controller's plain Bypass parameter.
#pragma once

#include "parameter_table.h"

namespace ferrovane
{

Steinberg::Vst::ParameterInfo describeParameter(const ParameterDefinition& definition,
                                                Steinberg::int32 flags, Steinberg::int32 id);

} // namespace ferrovane
