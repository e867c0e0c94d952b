// Applies a block's parameter changes to the five processing values. Each
// value takes the last point of its queue, from the first sample of the block
// on; switches are on above 0.5, Drive is held to 0..1. Unknown IDs, empty
// queues, points the host cannot deliver and a NaN Drive leave the values as
// they are.
#pragma once

#include "pluginterfaces/vst/ivstaudioprocessor.h"

#include <atomic>

namespace ferrovane
{

// A switch (Bypass, HQ, BW) is on when its normalized value is above 0.5.
constexpr bool switchIsOn(Steinberg::Vst::ParamValue value)
{
    return value > 0.5;
}

// One parameter's new value, as the last point of its queue sets it. Other
// IDs and a NaN Drive change nothing.
void applyParameterValue(Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue value,
                         std::atomic<double>& drive, std::atomic<double>& driveGain,
                         std::atomic<bool>& bypass, std::atomic<bool>& hq, std::atomic<bool>& bw);

// Only values that a queue changes are stored, so that values written by
// another thread meanwhile are not overwritten with stale ones.
void readParameterChanges(const Steinberg::Vst::ProcessData& data, std::atomic<double>& drive,
                          std::atomic<double>& driveGain, std::atomic<bool>& bypass,
                          std::atomic<bool>& hq, std::atomic<bool>& bw);

} // namespace ferrovane
