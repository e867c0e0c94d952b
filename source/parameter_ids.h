// The IDs of the four parameters, shared by the engine, the component, the
// controller, the editor, the LV2 and CLAP plug-ins and the tests' reference
// model. There is no parameter with ID 1. Plain integers, so that the
// framework-free engine can name them; they are VST 3 ParamIDs.
#pragma once

#include <cstdint>

namespace Steinberg::Vst
{

inline constexpr std::uint32_t kDriveId = 0;
inline constexpr std::uint32_t kBypassId = 2;
inline constexpr std::uint32_t kHQId = 3;
inline constexpr std::uint32_t kBWId = 4;

} // namespace Steinberg::Vst
