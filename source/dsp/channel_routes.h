#pragma once

#include "dsp/oversampling_filter.h"

#include <span>

namespace ferrovane
{

// The up and down filter of one channel of the HQ routes.
struct ChannelFilters
{
    OversamplingFilter up;
    OversamplingFilter down;
};

// One channel of one block: input and output are the same buffer or do not
// overlap; filters are the channel's own (the HQ routes only).
struct RouteChannel
{
    const float* input;
    float* output;
    ChannelFilters* filters;
};

// The four processing routes, chosen by the HQ and BW switches. Each takes n
// samples of every channel from its input and writes n samples to its
// output. Nothing allocates; an n of 0 or less does nothing.
//
// HQ off: gain and curve at the host's rate, channel by channel; filters are
// not used and may be null. HQ on: gain and curve at the eightfold rate
// between the channel's up and down filter; two channels at a time go
// through one wavefront in the widest vectors the processor offers, the same
// bits as one channel and one sample at a time. A NaN or infinite input
// sample reaches the filters as 0, so the output is what a 0 there gives.
// BW on clamps the result to [-1, 1]; the HQ route clamps the eightfold
// signal before the down filter and again after decimation.
void processRoute(bool hq, bool bw, std::span<const RouteChannel> channels, int n,
                  double driveGain);

} // namespace ferrovane
