// The CLAP plug-in's saved state: 28 bytes. A 4-byte tag "FVst", a
// little-endian 32-bit format version (1), then the VST 3 component's
// 20-byte state (component_state.h) unchanged, so that one layout serves
// both formats and a VST 3 state converts by its prefix alone. The tag and
// the version let a load refuse another plug-in's state, which a bare
// 20-byte layout could not tell from ours.
#pragma once

#include "component/component_state.h"
#include "dsp/clipper_engine.h"

#include <array>
#include <cstdint>
#include <optional>

namespace ferrovane::clap
{

inline constexpr std::array<std::uint8_t, 4> kStateTag = {'F', 'V', 's', 't'};
inline constexpr std::uint32_t kStateVersion = 1;
inline constexpr std::size_t kStateHeaderBytes = 8;
inline constexpr std::size_t kStateBytes = kStateHeaderBytes + kComponentStateBytes;

using StateBytes = std::array<std::uint8_t, kStateBytes>;

// The engine's values as the VST 3 component saves them (Drive and its
// gain as 32-bit floats, the switches as 0 or 1).
StateBytes encodeState(const EngineValues& values);
// The values in bytes with our tag and version; nothing for any other. The
// engine judges the values themselves when it restores them.
std::optional<EngineValues> decodeState(const StateBytes& bytes);

} // namespace ferrovane::clap
