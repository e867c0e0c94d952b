// What the HQ wavefront kernels take for one block: one or two channels'
// samples, and where the section states of their up and down filters lie. The
// kernels for the different instruction sets call no function of the filters,
// so these are only run by code built for every processor.
#pragma once

#include "dsp/oversampling_filter.h"

namespace ferrovane
{

struct WavefrontBlock
{
    static constexpr int kMaxChannels = 2;
    // The up filter's sections are stages 0 to 9, the down filter's 10 to 19.
    static constexpr int kStages = 2 * OversamplingFilter::kSectionCount;

    int channels; // 1 or 2
    bool clamp;   // BW on: clamp before the down filter and after decimation
    int n;        // host-rate samples per channel, at least 1
    double driveGain;
    const float* input[kMaxChannels];
    float* output[kMaxChannels];
    // Per channel, the up filter's (0) and the down filter's (1) section
    // states, which the kernel reads and writes in place.
    double* state1[kMaxChannels][2];
    double* state2[kMaxChannels][2];
    bool finite; // set by the kernel: every state it leaves is finite
};

} // namespace ferrovane
