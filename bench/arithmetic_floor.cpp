#include "arithmetic_floor.h"
#include "run_on_set.h"

#include "dsp/oversampling_filter.h"
#include "dsp/oversampling.h"
#include "dsp/wavefront_block.h"

#include <benchmark/benchmark.h>

namespace ferrovane::bench
{
namespace
{

constexpr int kStages = WavefrontBlock::kStages;

// A vector of kWidth doubles; the size of a vector type must be spelled out.
template <int kWidth>
struct Vector;
template <>
struct Vector<2>
{
    typedef double Type __attribute__((vector_size(16)));
};
template <>
struct Vector<4>
{
    typedef double Type __attribute__((vector_size(32)));
};
template <>
struct Vector<8>
{
    typedef double Type __attribute__((vector_size(64)));
};

// kWidth doubles a vector, kVectors vectors, 8 * frames steps. Each file-level
// copy is compiled for its own target through the attribute on its caller.
template <int kWidth, int kVectors>
[[gnu::always_inline]] inline void floorSteps(int channels, int frames)
{
    using V = typename Vector<kWidth>::Type;
    V f1[kVectors], f2[kVectors], s1[kVectors], s2[kVectors], y[kVectors];
    V guard, two;
    for (int i = 0; i < kWidth; ++i)
    {
        guard[i] = OversamplingFilter::kGuardOffset;
        two[i] = 2.0;
    }
    for (int j = 0; j < kVectors; ++j)
        for (int i = 0; i < kWidth; ++i)
        {
            // The real coefficients, stage * channels + channel a lane.
            const int lane = (j * kWidth + i) % (kStages * channels);
            const int section = lane / channels % OversamplingFilter::kSectionCount;
            f1[j][i] = OversamplingFilter::kFeedback1[section];
            f2[j][i] = OversamplingFilter::kFeedback2[section];
            s1[j][i] = 0.0;
            s2[j][i] = 0.0;
            y[j][i] = 0.5;
        }
    const long steps = static_cast<long>(kOversamplingFactor) * frames;
    for (long t = 0; t < steps; ++t)
    {
        const V last = y[kVectors - 1];
#pragma GCC unroll 20
        for (int j = kVectors - 1; j >= 0; --j)
        {
            const V x = j == 0 ? last : y[j - 1];
            const V out = ((x + s1[j]) + guard) - guard;
            s1[j] = (out * f1[j] + x * two) + s2[j];
            s2[j] = out * f2[j] + x;
            y[j] = out;
        }
    }
    for (int j = 0; j < kVectors; ++j)
        benchmark::DoNotOptimize(y[j]);
}

// The kernel's vectors for a layout: its stages and channels in kWidth lanes.
template <int kWidth, int kChannels>
constexpr int kVectorsOf = (kStages * kChannels + kWidth - 1) / kWidth;

template <int kWidth>
[[gnu::always_inline]] inline void floorOfWidth(int channels, int frames)
{
    if (channels == 1)
        floorSteps<kWidth, kVectorsOf<kWidth, 1>>(channels, frames);
    else
        floorSteps<kWidth, kVectorsOf<kWidth, 2>>(channels, frames);
}

void floorSse2(int channels, int frames)
{
    floorOfWidth<2>(channels, frames);
}

__attribute__((target("avx2"))) void floorAvx2(int channels, int frames)
{
    floorOfWidth<4>(channels, frames);
}

__attribute__((target("avx512f"))) void floorAvx512(int channels, int frames)
{
    floorOfWidth<8>(channels, frames);
}

} // namespace

bool runArithmeticFloor(InstructionSet set, int channels, int frames)
{
    return runOnSet(set, floorSse2, floorAvx2, floorAvx512, channels, frames);
}

} // namespace ferrovane::bench
