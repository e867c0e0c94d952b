#pragma once

// Reference processing of one channel of one block on each of the four
// routes chosen by the HQ and BW switches, step by step: fresh work buffers,
// zero-stuffing, filters, gain and curve, clamps, decimation and copies.
// Input and output may be the same buffer.

#include "reference/reference_curve.h"
#include "reference/reference_filter.h"

#include <cmath>
#include <vector>

namespace ferrovane::reference
{

// One channel's filter pair; keep one per channel for as long as the
// component under comparison keeps its filters.
struct ChannelFilters
{
    Filter up;
    Filter down;
};

// A NaN or infinite sample goes in as 0.
inline void zeroStuff(const float* source, double* destination, int n)
{
    for (int k = 0; k < n; k++)
    {
        destination[8 * k] = std::isfinite(source[k]) ? (double)source[k] : 0.0;
        for (int j = 1; j < 8; j++)
            destination[8 * k + j] = 0.0;
    }
}

inline void decimate(float* destination, const double* source, int n)
{
    for (int k = 0; k < n; k++)
        destination[k] = (float)source[8 * k];
}

// The BW clamp, on doubles at the eightfold rate and on floats at the host's.
template <typename Sample>
inline void hardClip(Sample* samples, int count)
{
    for (int i = 0; i < count; i++)
    {
        if (samples[i] > Sample(1))
            samples[i] = Sample(1);
        if (samples[i] < Sample(-1))
            samples[i] = Sample(-1);
    }
}

inline void processChannel(bool hq, bool bw, const float* input, float* output, int n,
                           double driveGain, ChannelFilters& filters)
{
    if (n < 0)
        n = 0;
    std::vector<double> oversampleBuffer(8 * (size_t)n);
    std::vector<float> blockBuffer((size_t)n);
    double* os = oversampleBuffer.data();
    float* block = blockBuffer.data();

    if (hq)
    {
        zeroStuff(input, os, n);
        filters.up.processUp(os, 8 * n);
        for (int i = 0; i < 8 * n; i++)
        {
            os[i] = driveGain * os[i];
            os[i] = softClip(os[i]);
        }
        if (bw)
            hardClip(os, 8 * n);
        filters.down.processDown(os, 8 * n);
        if (bw)
        {
            decimate(block, os, n);
            hardClip(block, n);
            for (int k = 0; k < n; k++)
                output[k] = block[k];
        }
        else
        {
            decimate(output, os, n);
        }
    }
    else if (bw)
    {
        for (int k = 0; k < n; k++)
            block[k] = (float)softClip((double)input[k] * driveGain);
        hardClip(block, n);
        for (int k = 0; k < n; k++)
            output[k] = block[k];
    }
    else
    {
        for (int k = 0; k < n; k++)
            output[k] = (float)softClip((double)input[k] * driveGain);
    }
}

} // namespace ferrovane::reference
