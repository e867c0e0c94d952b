// The component's saved state: exactly 20 bytes, no header and no version.
// Five little-endian 4-byte values in this order: Drive (float32), drive gain
// (float32), Bypass, HQ and BW (int32 each).
#pragma once

#include "pluginterfaces/base/ibstream.h"

namespace Steinberg::Vst
{

struct ComponentState
{
    float drive = 0.0f;
    float driveGain = 0.0f;
    int32 bypass = 0;
    int32 hq = 0;
    int32 bw = 0;
};

// Writes the five values, one 4-byte write each. A refused write does not
// stop the others and is not reported: the result is kResultOk.
tresult writeComponentState(IBStream& stream, const ComponentState& state);

// Reads the five values, one 4-byte read each; a read that reports success
// with fewer bytes leaves the missing bytes zero. kResultFalse, with state
// untouched, as soon as a read fails. Bytes after the fifth value are not
// read.
tresult readComponentState(IBStream& stream, ComponentState& state);

} // namespace Steinberg::Vst
