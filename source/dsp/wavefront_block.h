// What the HQ wavefront kernels take for one block: one or two channels'
// samples, and the coefficients and state of their up and down filters laid
// out lane by lane. The kernels for the different instruction sets all read
// and write this one plain layout, so the filters themselves are only touched
// by code built for every processor.
#pragma once

#include "dsp/oversampling_filter.h"

namespace ferrovane
{

struct WavefrontBlock
{
    static constexpr int kMaxChannels = 2;
    // The up filter's sections are stages 0 to 9, the down filter's 10 to 19.
    static constexpr int kStages = 2 * OversamplingFilter::kSectionCount;
    static constexpr int kMaxLanes = kStages * kMaxChannels;

    int channels; // 1 or 2
    bool clamp;   // BW on: clamp before the down filter and after decimation
    int n;        // host-rate samples per channel, at least 1
    double driveGain;
    const float* input[kMaxChannels];
    float* output[kMaxChannels];
    // Lane stage * channels + channel holds that channel's section of that stage.
    double feedback1[kMaxLanes];
    double feedback2[kMaxLanes];
    double state1[kMaxLanes];
    double state2[kMaxLanes];
};

} // namespace ferrovane
