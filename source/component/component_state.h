// The component's saved state, laid out here and nowhere else: exactly 20
// bytes, no header and no version. Five little-endian 4-byte values in this
// order: Drive (float32), drive gain (float32), Bypass, HQ and BW (int32 each).
// The component writes and reads it, the edit controller mirrors it into its
// parameters, and the tests build and inspect states with it.
#pragma once

#include "pluginterfaces/base/ibstream.h"

#include <array>
#include <optional>

namespace ferrovane
{

using Steinberg::int32;
using Steinberg::uint8;

inline constexpr int32 kComponentStateValueBytes = 4;
inline constexpr int32 kComponentStateBytes = 5 * kComponentStateValueBytes;

using ComponentStateBytes = std::array<uint8, kComponentStateBytes>;

struct ComponentState
{
    float drive = 0.0f;
    float driveGain = 0.0f;
    int32 bypass = 0;
    int32 hq = 0;
    int32 bw = 0;
};

// A stored switch is on when its value is above 0; on is stored as 1.
constexpr bool storedSwitchIsOn(int32 stored)
{
    return stored > 0;
}
constexpr int32 storedSwitch(bool on)
{
    return on ? 1 : 0;
}

ComponentStateBytes encodeComponentState(const ComponentState& state);
ComponentState decodeComponentState(const ComponentStateBytes& bytes);

// Writes the five values, one 4-byte write each. A refused write does not
// stop the others and is not reported: the result is kResultOk.
Steinberg::tresult writeComponentState(Steinberg::IBStream& stream, const ComponentState& state);

// Reads the five values, one 4-byte read each; a read that reports success
// with fewer bytes leaves the missing bytes zero. kResultFalse, with state
// untouched, as soon as a read fails. Bytes after the fifth value are not
// read.
Steinberg::tresult readComponentState(Steinberg::IBStream& stream, ComponentState& state);

// The state as an edit controller mirrors it: Drive, then a seek over the
// drive gain, then each switch whose read succeeds (one that fails is left
// out and the next is read). Only each read's result counts, as above.
struct MirroredComponentState
{
    float drive = 0.0f;
    std::optional<int32> bypass;
    std::optional<int32> hq;
    std::optional<int32> bw;
};

// False, with mirrored untouched, when the Drive read fails.
bool readMirroredComponentState(Steinberg::IBStream& stream, MirroredComponentState& mirrored);

} // namespace ferrovane
