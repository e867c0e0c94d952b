// The IDs of the four parameters, shared by the block processing, the
// component, the controller, the editor and the tests' reference model.
// There is no parameter with ID 1.
#pragma once

#include "pluginterfaces/vst/vsttypes.h"

namespace Steinberg::Vst
{

inline constexpr ParamID kDriveId = 0;
inline constexpr ParamID kBypassId = 2;
inline constexpr ParamID kHQId = 3;
inline constexpr ParamID kBWId = 4;

} // namespace Steinberg::Vst
