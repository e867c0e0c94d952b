#include "dsp/channel_routes.h"

#include "dsp/hard_clip.h"
#include "dsp/oversampling.h"
#include "dsp/oversampling_filter.h"
#include "dsp/soft_clip.h"

#include <algorithm>
#include <cstddef>
#include <limits>

namespace ferrovane
{

namespace
{

// Curve at the host's rate, rounded to float. Reads sample k before writing
// it, so in place works.
void shapeAtBaseRate(const float* input, float* output, int n, double driveGain)
{
    for (int k = 0; k < n; ++k)
        output[k] = static_cast<float>(softClip(static_cast<double>(input[k]) * driveGain));
}

// Samples per piece that the work buffer holds, also kept small enough for
// the filters' 32-bit count.
int pieceLength(std::span<double> oversampleBuffer)
{
    constexpr std::size_t kMaxPiece = std::numeric_limits<int>::max() / kOversamplingFactor;
    return static_cast<int>(std::min(oversampleBuffer.size() / kOversamplingFactor, kMaxPiece));
}

template <bool kClamp>
void processOversampled(const float* input, float* output, int n, double driveGain,
                        OversamplingFilter& up, OversamplingFilter& down,
                        std::span<double> oversampleBuffer)
{
    if (n <= 0)
        return;
    const int piece = pieceLength(oversampleBuffer);
    if (piece == 0)
    {
        std::fill(output, output + n, 0.0f);
        return;
    }

    double* work = oversampleBuffer.data();
    for (int start = 0; start < n; start += piece)
    {
        const int length = std::min(piece, n - start);
        const int fast = length * kOversamplingFactor;

        zeroStuff(input + start, work, length);
        up.processUp(work, fast);
        for (int i = 0; i < fast; ++i)
            work[i] = softClip(driveGain * work[i]);
        if constexpr (kClamp)
            hardClip(work, fast);
        down.processDown(work, fast);
        decimate(output + start, work, length);
        if constexpr (kClamp)
            hardClip(output + start, length);
    }
}

} // namespace

void processBaseRoute(const float* input, float* output, int n, double driveGain)
{
    shapeAtBaseRate(input, output, n, driveGain);
}

void processBaseBwRoute(const float* input, float* output, int n, double driveGain)
{
    shapeAtBaseRate(input, output, n, driveGain);
    hardClip(output, n);
}

void processHqRoute(const float* input, float* output, int n, double driveGain,
                    OversamplingFilter& up, OversamplingFilter& down,
                    std::span<double> oversampleBuffer)
{
    processOversampled<false>(input, output, n, driveGain, up, down, oversampleBuffer);
}

void processHqBwRoute(const float* input, float* output, int n, double driveGain,
                      OversamplingFilter& up, OversamplingFilter& down,
                      std::span<double> oversampleBuffer)
{
    processOversampled<true>(input, output, n, driveGain, up, down, oversampleBuffer);
}

void processChannelRoute(bool hq, bool bw, const float* input, float* output, int n,
                         double driveGain, OversamplingFilter& up, OversamplingFilter& down,
                         std::span<double> oversampleBuffer)
{
    if (hq && bw)
        processHqBwRoute(input, output, n, driveGain, up, down, oversampleBuffer);
    else if (hq)
        processHqRoute(input, output, n, driveGain, up, down, oversampleBuffer);
    else if (bw)
        processBaseBwRoute(input, output, n, driveGain);
    else
        processBaseRoute(input, output, n, driveGain);
}

} // namespace ferrovane
