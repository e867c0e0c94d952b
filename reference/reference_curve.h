#pragma once

// The gain law and the waveshaping curve of the reference model are the
// production ones: both are single formulas, which their own tests hold
// against the published figures. A second copy here would only restate them;
// the reference reads independently where the order of many steps matters
// (filters, routes, work buffers).

#include "dsp/drive_gain.h"
#include "dsp/soft_clip.h"

namespace ferrovane::reference
{

using ferrovane::softClip;

inline double driveGain(double drive)
{
    return driveGainFromDrive(drive);
}

} // namespace ferrovane::reference
