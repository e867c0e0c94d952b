// The HQ chain of one block as one wavefront: zero-stuffing, the up filter's
// ten sections, gain and curve (and the clamp), the down filter's ten sections
// and decimation, for one or two channels at once.
//
// Every section of every filter of every channel is a recursion of its own.
// At step t, stage s works on eightfold sample t - s, taking what stage s - 1
// gave at step t - 1, so all stages of a step are independent and run side by
// side in the lanes of vectors of Width doubles. The stages are dealt out to
// the vectors in turn (vector j holds stages j, j + vectors, j + 2 * vectors
// and so on, each with its channels side by side), so that each vector takes
// the whole vector before it as it stood at the last step, and only the
// first one shifts its lanes, by one stage, taking the host samples in. Each
// lane performs exactly the operations of the one-sample-at-a-time form, in
// the same order, so the results are the same bits; the build must not
// contract multiplications and additions into fused ones.
//
// Included once by each instruction set's source file, which compiles it for
// its own target; everything here has internal linkage so that no function
// compiled for a wider target can stand in for another file's copy. The build
// marks those files, and no other file may include this one.
#pragma once

#if !FERROVANE_WAVEFRONT_FILE
#error "wavefront_implementation.h belongs to the per-instruction-set wavefront files only"
#endif

#include "dsp/oversampling.h"
#include "dsp/oversampling_filter.h"
#include "dsp/soft_clip.h"
#include "dsp/wavefront_block.h"

#include <cmath>
#include <cstdint>
#include <utility>

namespace ferrovane
{
namespace
{

template <int kWidth>
struct Lanes;

#define FERROVANE_LANES(width)                                                                     \
    template <>                                                                                    \
    struct Lanes<width>                                                                            \
    {                                                                                              \
        typedef double Vector __attribute__((vector_size(8 * (width))));                           \
        typedef std::int64_t Mask __attribute__((vector_size(8 * (width))));                       \
        typedef float Floats __attribute__((vector_size(4 * (width))));                            \
    }
FERROVANE_LANES(1);
FERROVANE_LANES(2);
FERROVANE_LANES(4);
FERROVANE_LANES(8);
#undef FERROVANE_LANES

template <int kWidth, int kChannels, bool kClamp>
class Wavefront
{
public:
    static void run(WavefrontBlock& block)
    {
        Wavefront wave(block);
        wave.process(block);
        wave.store(block);
    }

private:
    using V = typename Lanes<kWidth>::Vector;
    using M = typename Lanes<kWidth>::Mask;
    using C = typename Lanes<kChannels>::Vector; // one lane per channel

    static constexpr int kStages = WavefrontBlock::kStages;
    static constexpr int kStagesPerVector = kWidth / kChannels;
    static constexpr int kVectors = (kStages + kStagesPerVector - 1) / kStagesPerVector;

    // Stage s lies in vector s % kVectors, its channels from lane
    // s / kVectors * kChannels on. Stages past the last one run a harmless
    // pure FIR and are dropped.
    static constexpr int stageAt(int vector, int lane)
    {
        return vector + kVectors * (lane / kChannels);
    }
    static constexpr int vectorOf(int stage) { return stage % kVectors; }
    static constexpr int laneOf(int stage) { return stage / kVectors * kChannels; }

    // The down filter's first section takes the curve of what the up filter's
    // last section gave at the step before.
    static constexpr int kCurveStage = OversamplingFilter::kSectionCount;
    // Steps between the curve and the down filter's first section: the
    // curve's long latency then stays out of the recursions' critical path
    // (the up filter's last sections share a vector with the down filter's
    // first ones). One host sample's worth, so that in the unrolled steady
    // loop the values in flight stay in fixed registers.
    static constexpr int kCurveDelay = kOversamplingFactor;
    static constexpr std::int64_t kLatency =
        kStages - 1 + kCurveDelay; // steps from input to output
    static constexpr std::int64_t kFactor = kOversamplingFactor;
    // The first step from which every stage works on a sample of the block,
    // rounded up to a whole group of eight.
    static constexpr std::int64_t kSteadyStart = (kLatency + kFactor - 1) / kFactor * kFactor;
    // The curve takes the values of half a ring of steps at once (below), as
    // many vectors as they fill; for a single channel on the widest set, the
    // first half of one.
    static constexpr int kBatchSteps = kCurveDelay / 2;
    static constexpr int kBatchLanes = kBatchSteps * kChannels;
    static constexpr int kBatchVectors = (kBatchLanes + kWidth - 1) / kWidth;

    static_assert(kWidth % kChannels == 0, "a stage's lanes lie in one vector");

    explicit Wavefront(const WavefrontBlock& block)
        : driveGain(block.driveGain)
    {
        for (int j = 0; j < kVectors; ++j)
        {
            for (int i = 0; i < kWidth; ++i)
            {
                const int stage = stageAt(j, i);
                const bool used = stage < kStages;
                const int lane = stage * kChannels + i % kChannels; // in the block
                f1[j][i] = used ? block.feedback1[lane] : 0.0;
                f2[j][i] = used ? block.feedback2[lane] : 0.0;
                s1[j][i] = used ? block.state1[lane] : 0.0;
                s2[j][i] = used ? block.state2[lane] : 0.0;
                y[j][i] = 0.0;
                const int late = stage >= kCurveStage ? kCurveDelay : 0;
                offset[j][i] = static_cast<double>(stage + late);
            }
        }
        for (int c = 0; c < kChannels; ++c)
        {
            input[c] = block.input[c];
            output[c] = block.output[c];
        }
    }

    void store(WavefrontBlock& block) const
    {
        for (int stage = 0; stage < kStages; ++stage)
        {
            for (int c = 0; c < kChannels; ++c)
            {
                const int lane = stage * kChannels + c;
                block.state1[lane] = s1[vectorOf(stage)][laneOf(stage) + c];
                block.state2[lane] = s2[vectorOf(stage)][laneOf(stage) + c];
            }
        }
    }

    // Whole groups of eight steps throughout, so that each step's slot in the
    // curve's ring is fixed. While the wavefront fills and drains, only the
    // lanes that have a sample of this block to work on move their state on,
    // and the last group may run past the last step with every lane at rest.
    void process(const WavefrontBlock& block)
    {
        static_assert(kSteadyStart % kFactor == 0 && kCurveDelay == kFactor);
        const std::int64_t fast = kFactor * block.n;
        const std::int64_t steps = fast + kLatency;
        const auto phases = std::make_integer_sequence<int, kFactor>{};
        std::int64_t t = 0;
        for (; t < steps && t < kSteadyStart; t += kFactor)
            edgeSample(t, fast, steps);
        for (; t + kFactor <= fast; t += kFactor)
            hostSample<false>(t, fast, steps, phases);
        for (; t < steps; t += kFactor)
            edgeSample(t, fast, steps);
    }

    // The edges' groups apart from the steady loop: a few a block, and kept
    // out of it they spare the compiler one very long stretch of code.
    [[gnu::noinline]] void edgeSample(std::int64_t t, std::int64_t fast, std::int64_t steps)
    {
        hostSample<true>(t, fast, steps, std::make_integer_sequence<int, kFactor>{});
    }

    // Eight steps of one host sample: its value enters at the first, and at
    // one of them a sample that decimation keeps leaves.
    template <bool kEdge, int... kPhase>
    [[gnu::always_inline]] inline void hostSample(std::int64_t t, std::int64_t fast,
                                                  std::int64_t steps,
                                                  std::integer_sequence<int, kPhase...>)
    {
        (hostStep<kEdge, kPhase>(t + kPhase, fast, steps), ...);
    }

    template <bool kEdge, int kPhase>
    [[gnu::always_inline]] inline void hostStep(std::int64_t now, std::int64_t fast,
                                                std::int64_t steps)
    {
        M active[kEdge ? kVectors : 1];
        if constexpr (kEdge)
        {
            const V at = splat(static_cast<double>(now));
            const V end = splat(static_cast<double>(now - fast));
#pragma GCC unroll 20
            for (int j = 0; j < kVectors; ++j)
                active[j] = (M)(offset[j] <= at) & (M)(offset[j] > end);
        }
        step<kEdge, kPhase>(kPhase == 0 && now < fast ? entering(now / kFactor) : V{}, active);
        if constexpr (kPhase == kLatency % kFactor)
            if (!kEdge || (now >= kLatency && now < steps))
                leave((now - kLatency) / kFactor);
    }

    // The host samples of index k in the lanes that shift into stage 0. A
    // NaN or infinite one enters as 0: in the recursions it would spoil every
    // later sample, while as 0 it changes none.
    V entering(std::int64_t k) const
    {
        V in = {};
        for (int c = 0; c < kChannels; ++c)
        {
            const float sample = input[c][k];
            in[kWidth - kChannels + c] = std::isfinite(sample) ? static_cast<double>(sample) : 0.0;
        }
        return in;
    }

    // Decimation: the down filter's output as host sample k.
    void leave(std::int64_t k) const
    {
        constexpr int kOutStage = kStages - 1;
        const C out = lanesAt<laneOf(kOutStage)>(y[vectorOf(kOutStage)],
                                                 std::make_integer_sequence<int, kChannels>{}) *
                      OversamplingFilter::kDownGain;
        using F = typename Lanes<kChannels>::Floats;
        F samples = __builtin_convertvector(out, F);
        if constexpr (kClamp)
        {
            // As selections rather than branches, which a loud signal would
            // take at random; NaN compares false and stays.
            const F one = splat<F, kChannels>(1.0f);
            samples = samples > one ? one : samples;
            samples = samples < -one ? -one : samples;
        }
        for (int c = 0; c < kChannels; ++c)
            output[c][k] = samples[c];
    }

    // One step, in slot kSlot of the curve's ring. At the edges, active says
    // which lanes move on.
    template <bool kEdge, int kSlot>
    [[gnu::always_inline]] inline void step(V entering, const M* active)
    {
        const V guard = splat(OversamplingFilter::kGuardOffset);
        // x * 2 as a multiplication: the compiler would make it x + x, the
        // same bits, but on the adders, which bind stereo, while the
        // multipliers have room.
        V two = splat(2.0);
        asm("" : "+x"(two));
        const V last = y[kVectors - 1];
        // From the last vector down, so that each one still reads what the
        // vector before it gave at the last step.
#pragma GCC unroll 20
        for (int j = kVectors - 1; j >= 0; --j)
        {
            V x = j == 0 ? shiftIn(entering, last, std::make_integer_sequence<int, kWidth>{})
                         : y[j - 1];
            if (j == vectorOf(kCurveStage))
                passCurve<kSlot>(x, std::make_integer_sequence<int, kWidth>{});
            const V out = ((x + s1[j]) + guard) - guard;
            V next1 = (out * f1[j] + x * two) + s2[j];
            V next2 = out * f2[j] + x;
            if constexpr (kEdge)
            {
                next1 = select(active[j], next1, s1[j]);
                next2 = select(active[j], next2, s2[j]);
            }
            s1[j] = next1;
            s2[j] = next2;
            y[j] = out;
        }
    }

    // Where in the curve's batches a step's values lie: the batch, then the
    // lane of its first channel counted across the batch's vectors.
    static constexpr int batchOf(int slot)
    {
        return slot / kBatchSteps;
    }
    static constexpr int batchLaneOf(int slot)
    {
        return slot % kBatchSteps * kChannels;
    }
    static constexpr int kCurveLane = laneOf(kCurveStage);

    // The down filter's first section takes what the curve made kCurveDelay
    // steps ago of the up filter's last section's output; the slot's last
    // step sends its batch through the curve. The lanes move by shuffles
    // within registers.
    template <int kSlot, int... kLane>
    [[gnu::always_inline]] inline void passCurve(V& x, std::integer_sequence<int, kLane...>)
    {
        constexpr int kBatch = batchOf(kSlot);
        constexpr int kPiece = batchLaneOf(kSlot) / kWidth;
        constexpr int kFirst = batchLaneOf(kSlot) % kWidth;
        V& into = collected[kBatch][kPiece];
        into = __builtin_shufflevector(into, x, pickLane(kLane, kFirst, kWidth + kCurveLane)...);
        x = __builtin_shufflevector(x, shaped[kBatch][kPiece],
                                    pickLane(kLane, kCurveLane, kWidth + kFirst)...);
        if constexpr (kSlot % kBatchSteps == kBatchSteps - 1)
            curve(kBatch);
    }

    // Shuffle index of lane: one of the kChannels lanes from first on takes
    // lane from + (lane - first), any other keeps its own.
    static constexpr int pickLane(int lane, int first, int from)
    {
        return lane >= first && lane < first + kChannels ? from + (lane - first) : lane;
    }

    // The up filter's final gain, the drive gain, the curve, and with BW on
    // the clamp of the eightfold signal, for one batch: lane by lane these are
    // the operations of one sample.
    [[gnu::always_inline]] inline void curve(int batch)
    {
        for (int i = 0; i < kBatchVectors; ++i)
        {
            V out = softClipCurve(driveGain * (collected[batch][i] * OversamplingFilter::kUpGain));
            if constexpr (kClamp)
            {
                // Above 1 becomes 1, below -1 becomes -1; NaN compares false and stays.
                const V one = splat(1.0);
                out = out > one ? one : out;
                out = out < -one ? -one : out;
            }
            shaped[batch][i] = out;
        }
    }

    // The last kChannels lanes of previous, then lanes [0, kWidth - kChannels)
    // of current: one stage further on.
    template <int... kLane>
    static V shiftIn(V previous, V current, std::integer_sequence<int, kLane...>)
    {
        return __builtin_shufflevector(previous, current, (kWidth - kChannels + kLane)...);
    }

    template <int kFirst, int... kLane>
    static C lanesAt(V v, std::integer_sequence<int, kLane...>)
    {
        return __builtin_shufflevector(v, v, (kFirst + kLane)...);
    }

    static V select(M mask, V yes, V no)
    {
        return (V)(((M)yes & mask) | ((M)no & ~mask));
    }

    template <typename T = V, int kCount = kWidth, typename S = double>
    static T splat(S value)
    {
        T v;
        for (int i = 0; i < kCount; ++i)
            v[i] = value;
        return v;
    }

    V f1[kVectors];
    V f2[kVectors];
    V s1[kVectors];
    V s2[kVectors];
    V y[kVectors];      // what each stage gave at the last step
    V offset[kVectors]; // how many steps each lane lags behind the input
    // Values on their way through the curve to the down filter, in two
    // batches of half a ring each. Step t leaves the up filter's output in
    // slot t % kCurveDelay of collected and takes from the same slot of shaped
    // what the curve made of step t - kCurveDelay's; the last step of a batch
    // sends the batch through the curve, half a ring before its first value
    // is taken, so that the curve's latency stays off the filters' path. In
    // the unrolled steady loop each slot is a fixed lane of a register.
    V collected[2][kBatchVectors] = {};
    V shaped[2][kBatchVectors] = {};
    const float* input[kChannels];
    float* output[kChannels];
    double driveGain;
};

template <int kWidth>
void wavefrontOfWidth(WavefrontBlock& block)
{
    if (block.channels == 1)
    {
        if (block.clamp)
            Wavefront<kWidth, 1, true>::run(block);
        else
            Wavefront<kWidth, 1, false>::run(block);
    }
    else
    {
        if (block.clamp)
            Wavefront<kWidth, 2, true>::run(block);
        else
            Wavefront<kWidth, 2, false>::run(block);
    }
}

} // namespace
} // namespace ferrovane
