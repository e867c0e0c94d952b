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

#include <algorithm>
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
        typedef float Floats __attribute__((vector_size(4 * (width))));                            \
    }
FERROVANE_LANES(1);
FERROVANE_LANES(2);
FERROVANE_LANES(4);
FERROVANE_LANES(8);
#undef FERROVANE_LANES

constexpr int kSections = OversamplingFilter::kSectionCount;
constexpr int kStages = WavefrontBlock::kStages;
constexpr int kFactor = kOversamplingFactor;
// The down filter's first section takes the curve of what the up filter's
// last section gave at the step before.
constexpr int kCurveStage = kSections;
// Steps between the curve and the down filter's first section: the curve's
// long latency then stays out of the recursions' critical path (the up
// filter's last sections share a vector with the down filter's first ones).
// One host sample's worth, so that in the unrolled steady loop the values in
// flight stay in fixed registers, and each step's slot in the curve's ring
// is its phase.
constexpr int kCurveDelay = kOversamplingFactor;
constexpr int kLatency = kStages - 1 + kCurveDelay; // steps from input to output
// The curve takes the values of half a ring of steps at once, as many
// vectors as they fill; for a single channel on the widest set, the first
// half of one.
constexpr int kBatchSteps = kCurveDelay / 2;

// How many steps a stage lags behind the input.
constexpr int lagOf(int stage)
{
    return stage + (stage >= kCurveStage ? kCurveDelay : 0);
}

// How a stretch of code clamps the curve's and the decimated output: never,
// always, or as the block says (the edges, compiled once for both).
enum Clamping
{
    kNoClamp,
    kClamp,
    kClampIfBw
};

// A T of kCount lanes, each value.
template <typename T, int kCount, typename S>
T splat(S value)
{
    T v;
    for (int i = 0; i < kCount; ++i)
        v[i] = value;
    return v;
}

// Above limit becomes limit, below -limit becomes -limit; NaN compares
// false and stays. As selections rather than branches, which a loud signal
// would take at random. An infinite limit changes nothing.
template <typename T>
T clampTo(T v, T limit)
{
    v = v > limit ? limit : v;
    return v < -limit ? -limit : v;
}

// The lanes whose bit is set in kTaken from taken, the others from kept.
template <unsigned kTaken, typename V, int... kLane>
V blend(V taken, V kept, std::integer_sequence<int, kLane...>)
{
    return __builtin_shufflevector(
        kept, taken, ((kTaken >> kLane & 1u) ? int{sizeof...(kLane)} + kLane : kLane)...);
}

template <typename V>
bool allZero(V v)
{
    bool zero = true;
    for (int i = 0; i < int{sizeof(V) / sizeof(double)}; ++i)
        zero &= v[i] == 0.0;
    return zero;
}

// The HQ chain of a block shorter than a Wavefront's edges, frame by frame.
// Each filter's sections lie in order across the lanes (section k of a
// vector in lanes k * kChannels on), so that the stages of a vector have
// their eight samples at nearly the same steps and a frame takes few vector
// steps; every vector's values move one lane on at each step. The stages
// keep their lags of the Wavefront, and each lane performs exactly the
// operations of the one-sample-at-a-time form, in the same order.
template <int kWidth, int kChannels>
class FrameWavefront
{
public:
    static void run(WavefrontBlock& block)
    {
        FrameWavefront wave(block);
        for (int k = 0; k < block.n; ++k)
            wave.frame(k, std::make_integer_sequence<int, kSteps>{});
        wave.store(block, kVectorIndices);
    }

private:
    using V = typename Lanes<kWidth>::Vector;
    using C = typename Lanes<kChannels>::Vector; // one lane per channel

    static constexpr int kSectionsPerVector = kWidth / kChannels;
    static constexpr int kVectorsPerFilter =
        (kSections + kSectionsPerVector - 1) / kSectionsPerVector;
    // The up filter's vectors, then the down filter's.
    static constexpr int kVectors = 2 * kVectorsPerFilter;
    static constexpr int kSteps = lagOf(kStages - 1) + kFactor;
    static constexpr int kBatchLanes = kBatchSteps * kChannels;
    static constexpr int kBatchVectors = (kBatchLanes + kWidth - 1) / kWidth;

    static constexpr int filterOf(int vector) { return vector / kVectorsPerFilter; }
    static constexpr int firstSectionOf(int vector)
    {
        return vector % kVectorsPerFilter * kSectionsPerVector;
    }
    static constexpr int sectionsOf(int vector)
    {
        return std::min(kSectionsPerVector, kSections - firstSectionOf(vector));
    }
    static constexpr bool used(int vector, int lane)
    {
        return lane / kChannels < sectionsOf(vector);
    }
    static constexpr int stageAt(int vector, int lane)
    {
        return filterOf(vector) * kSections + firstSectionOf(vector) + lane / kChannels;
    }
    // Where a stage's first channel lies.
    static constexpr int vectorOf(int stage)
    {
        return stage / kSections * kVectorsPerFilter + stage % kSections / kSectionsPerVector;
    }
    static constexpr int laneOf(int stage)
    {
        return stage % kSections % kSectionsPerVector * kChannels;
    }

    // A stage works on the frame's eight samples in the steps from its lag on.
    static constexpr bool moves(int vector, int lane, int t)
    {
        const int lag = lagOf(stageAt(vector, lane));
        return used(vector, lane) && t >= lag && t < lag + kFactor;
    }
    static constexpr unsigned usedLanes(int vector)
    {
        unsigned lanes = 0;
        for (int i = 0; i < kWidth; ++i)
            lanes |= used(vector, i) ? 1u << i : 0u;
        return lanes;
    }
    static constexpr unsigned movingLanes(int vector, int t)
    {
        unsigned lanes = 0;
        for (int i = 0; i < kWidth; ++i)
            lanes |= moves(vector, i, t) ? 1u << i : 0u;
        return lanes;
    }

    template <int... kLane>
    static constexpr V laneConstants(const double* sections, int vector,
                                     std::integer_sequence<int, kLane...>)
    {
        return V{(used(vector, kLane) ? sections[stageAt(vector, kLane) % kSections] : 0.0)...};
    }

    static constexpr auto kLanes = std::make_integer_sequence<int, kWidth>{};
    static constexpr auto kVectorIndices = std::make_integer_sequence<int, kVectors>{};
    static constexpr auto kSectionIndices = std::make_integer_sequence<int, kSectionsPerVector>{};

    using States = double* const (&)[WavefrontBlock::kMaxChannels][2];

    explicit FrameWavefront(const WavefrontBlock& block)
        : driveGain(block.driveGain)
        , clampLimit(block.clamp ? 1.0 : INFINITY)
    {
        load(block, kVectorIndices);
        for (int c = 0; c < kChannels; ++c)
        {
            input[c] = block.input[c];
            output[c] = block.output[c];
        }
    }

    template <int... kV>
    void load(const WavefrontBlock& block, std::integer_sequence<int, kV...>)
    {
        ((s1[kV] = gather<kV>(block.state1, kLanes)), ...);
        ((s2[kV] = gather<kV>(block.state2, kLanes)), ...);
        ((y[kV] = V{}), ...);
        for (int batch = 0; batch < 2; ++batch)
        {
            for (int i = 0; i < kBatchVectors; ++i)
            {
                collected[batch][i] = V{};
                shaped[batch][i] = V{};
            }
        }
    }

    // A channel's sections of a vector lie side by side in its filter: one
    // load each, and the channels interleaved.
    using Sections = typename Lanes<kSectionsPerVector>::Vector;

    template <int kV, int... kLane>
    static V gather(States states, std::integer_sequence<int, kLane...>)
    {
        if constexpr (kSectionsPerVector == 1)
            return V{states[kLane][filterOf(kV)][firstSectionOf(kV)]...};
        Sections channel[kChannels] = {};
        for (int c = 0; c < kChannels; ++c)
            __builtin_memcpy(&channel[c], &states[c][filterOf(kV)][firstSectionOf(kV)],
                             sizeof(double) * sectionsOf(kV));
        if constexpr (kChannels == 1)
            return channel[0];
        else
            return __builtin_shufflevector(channel[0], channel[1],
                                           (kLane / 2 + (kLane % 2) * kSectionsPerVector)...);
    }

    template <int... kV>
    void store(WavefrontBlock& block, std::integer_sequence<int, kV...>) const
    {
        (scatter<kV>(block), ...);
        V sum = {};
        ((sum = sum + blend<usedLanes(kV)>((s1[kV] - s1[kV]) + (s2[kV] - s2[kV]), V{}, kLanes)),
         ...);
        block.finite = allZero(sum);
    }

    template <int kV>
    void scatter(WavefrontBlock& block) const
    {
        if constexpr (kSectionsPerVector == 1)
        {
            for (int c = 0; c < kChannels; ++c)
            {
                block.state1[c][filterOf(kV)][firstSectionOf(kV)] = s1[kV][c];
                block.state2[c][filterOf(kV)][firstSectionOf(kV)] = s2[kV][c];
            }
            return;
        }
        for (int c = 0; c < kChannels; ++c)
        {
            const Sections state1 = channelOf(s1[kV], c, kSectionIndices);
            const Sections state2 = channelOf(s2[kV], c, kSectionIndices);
            const std::size_t size = sizeof(double) * sectionsOf(kV);
            __builtin_memcpy(&block.state1[c][filterOf(kV)][firstSectionOf(kV)], &state1, size);
            __builtin_memcpy(&block.state2[c][filterOf(kV)][firstSectionOf(kV)], &state2, size);
        }
    }

    template <int... kSection>
    static Sections channelOf(V v, int channel, std::integer_sequence<int, kSection...>)
    {
        if constexpr (kChannels == 1)
            return v;
        else
            return channel == 0 ? __builtin_shufflevector(v, v, (2 * kSection)...)
                                : __builtin_shufflevector(v, v, (2 * kSection + 1)...);
    }

    // Frame k, all its steps.
    template <int... kT>
    [[gnu::noinline]] void frame(int k, std::integer_sequence<int, kT...>)
    {
        const V guard = splat<V, kWidth>(OversamplingFilter::kGuardOffset);
        V two = splat<V, kWidth>(2.0);
        asm("" : "+x"(two));
        V in = {};
        for (int c = 0; c < kChannels; ++c)
        {
            // As in the Wavefront: a NaN or infinite sample enters as 0.
            const float sample = input[c][k];
            in[c] = std::isfinite(sample) ? static_cast<double>(sample) : 0.0;
        }
        (step<kT>(k, in, guard, two, kVectorIndices), ...);
    }

    // From the last vector down, so that each one still reads what the
    // vector before it gave at the last step; then the up filter's output
    // goes to the curve, and the down filter's leaves.
    template <int kT, int... kIndex>
    [[gnu::always_inline]] void step(int k, V in, V guard, V two,
                                     std::integer_sequence<int, kIndex...>)
    {
        (vectorStep<kT, kVectors - 1 - kIndex>(in, guard, two), ...);
        constexpr int kUpOut = kCurveStage - 1;
        constexpr int kSample = kT - lagOf(kUpOut);
        if constexpr (kSample >= 0 && kSample < kFactor)
            collect<kSample>(kLanes);
        constexpr int kOutStage = kStages - 1;
        if constexpr (kT == lagOf(kOutStage))
            leave(k);
    }

    template <int kT, int kV>
    [[gnu::always_inline]] void vectorStep(V in, V guard, V two)
    {
        constexpr unsigned kMoving = movingLanes(kV, kT);
        if constexpr (kMoving != 0)
        {
            const V x = sectionInput<kT, kV>(in, kLanes);
            constexpr V f1 = laneConstants(OversamplingFilter::kFeedback1, kV, kLanes);
            constexpr V f2 = laneConstants(OversamplingFilter::kFeedback2, kV, kLanes);
            const V out = ((x + s1[kV]) + guard) - guard;
            V next1 = (out * f1 + x * two) + s2[kV];
            V next2 = out * f2 + x;
            if constexpr (kMoving != usedLanes(kV))
            {
                // Lanes of no stage move on: nothing reads them.
                constexpr unsigned kTaken = kMoving | ~usedLanes(kV);
                next1 = blend<kTaken>(next1, s1[kV], kLanes);
                next2 = blend<kTaken>(next2, s2[kV], kLanes);
            }
            s1[kV] = next1;
            s2[kV] = next2;
            y[kV] = out;
        }
    }

    // What a vector's sections take at step t: each what the section before
    // it gave at the last step. The first section of the up filter takes the
    // frame's sample, then the seven zeros; the down filter's first one what
    // the curve made of the up filter's output.
    template <int kT, int kV, int... kLane>
    [[gnu::always_inline]] V sectionInput(V in, std::integer_sequence<int, kLane...>) const
    {
        if constexpr (kV == 0)
            return __builtin_shufflevector(kT == 0 ? in : V{}, y[kV], shifted(kLane, 0)...);
        else if constexpr (kV == kVectorsPerFilter)
        {
            constexpr int kSample = kT - lagOf(kCurveStage);
            // Outside its eight steps, the stage rests and takes any slot.
            constexpr int kSlot = (kSample >= 0 && kSample < kFactor ? kSample : 0) * kChannels;
            return __builtin_shufflevector(
                shaped[kSlot / kBatchLanes][kSlot % kBatchLanes / kWidth], y[kV],
                shifted(kLane, kSlot % kWidth)...);
        }
        else
            return __builtin_shufflevector(y[kV - 1], y[kV],
                                           shifted(kLane, (sectionsOf(kV - 1) - 1) * kChannels)...);
    }

    // Shuffle index of lane: the first section's channels from the lanes at
    // first of the other vector, the others from their own vector one
    // section down.
    static constexpr int shifted(int lane, int first)
    {
        return lane < kChannels ? first + lane : kWidth + lane - kChannels;
    }

    // The up filter's output for the frame's sample, in its slot of the
    // curve's batches; the last one of a batch sends it through the curve.
    template <int kSample, int... kLane>
    [[gnu::always_inline]] void collect(std::integer_sequence<int, kLane...>)
    {
        constexpr int kUpOut = kCurveStage - 1;
        constexpr int kSlot = kSample * kChannels;
        constexpr int kFirst = kSlot % kWidth;
        constexpr int kFrom = kWidth + laneOf(kUpOut);
        V& into = collected[kSlot / kBatchLanes][kSlot % kBatchLanes / kWidth];
        into = __builtin_shufflevector(
            into, y[vectorOf(kUpOut)],
            (kLane >= kFirst && kLane < kFirst + kChannels ? kFrom + kLane - kFirst : kLane)...);
        if constexpr (kSample % kBatchSteps == kBatchSteps - 1)
        {
            for (int i = 0; i < kBatchVectors; ++i)
                shaped[kSample / kBatchSteps][i] =
                    clampTo(softClipCurve(driveGain * (collected[kSample / kBatchSteps][i] *
                                                       OversamplingFilter::kUpGain)),
                            splat<V, kWidth>(clampLimit));
        }
    }

    // Decimation: the down filter's output for the frame.
    void leave(int k) const
    {
        constexpr int kOutStage = kStages - 1;
        C out;
        for (int c = 0; c < kChannels; ++c)
            out[c] = y[vectorOf(kOutStage)][laneOf(kOutStage) + c];
        out = out * OversamplingFilter::kDownGain;
        using F = typename Lanes<kChannels>::Floats;
        const F samples = clampTo(__builtin_convertvector(out, F),
                                  splat<F, kChannels>(static_cast<float>(clampLimit)));
        for (int c = 0; c < kChannels; ++c)
            output[c][k] = samples[c];
    }

    V s1[kVectors];
    V s2[kVectors];
    V y[kVectors]; // what each stage gave at the last step
    // The up filter's output of the frame's samples in two batches of four,
    // and what the curve made of them.
    V collected[2][kBatchVectors];
    V shaped[2][kBatchVectors];
    const float* input[kChannels];
    float* output[kChannels];
    double driveGain;
    double clampLimit; // 1 with BW on, else infinite
};

template <int kWidth, int kChannels>
class Wavefront
{
public:
    static void run(WavefrontBlock& block)
    {
        // Shorter blocks would fill and drain at once, and most of the lanes
        // of such a block would rest at every step.
        if (block.n < kEdgeGroups)
        {
            FrameWavefront<kWidth, kChannels>::run(block);
            return;
        }
        Wavefront wave(block);
        if (block.clamp)
            wave.wholeBlock<kClamp>(block.n);
        else
            wave.wholeBlock<kNoClamp>(block.n);
        wave.store(block);
    }

private:
    using V = typename Lanes<kWidth>::Vector;
    using C = typename Lanes<kChannels>::Vector; // one lane per channel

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

    // The groups of eight steps at each end of a block in which some stage has
    // no sample of the block to work on: as many at the start as at the end.
    static constexpr int kEdgeGroups = (kLatency + kFactor - 1) / kFactor;
    static constexpr int kBatchLanes = kBatchSteps * kChannels;
    static constexpr int kBatchVectors = (kBatchLanes + kWidth - 1) / kWidth;

    static_assert(kWidth % kChannels == 0, "a stage's lanes lie in one vector");

    // Whether a stage has a sample of the block to work on at a step of a
    // group: the fill'th group from the block's first step or the drain'th
    // from the step after its last input (the other one -1).
    static constexpr bool moves(int fill, int drain, int phase, int stage)
    {
        const int lag = lagOf(stage);
        return stage < kStages && (fill < 0 || lag <= fill * kFactor + phase) &&
               (drain < 0 || lag > drain * kFactor + phase);
    }
    static constexpr int nextGroup(int group) { return group < 0 ? -1 : group + 1; }

    // A vector's lanes, one bit each: those of the stages that it holds, and
    // of those the ones that move on at the step.
    static constexpr unsigned usedLanes(int vector)
    {
        unsigned lanes = 0;
        for (int i = 0; i < kWidth; ++i)
            lanes |= stageAt(vector, i) < kStages ? 1u << i : 0u;
        return lanes;
    }
    static constexpr unsigned movingLanes(int fill, int drain, int phase, int vector)
    {
        unsigned lanes = 0;
        for (int i = 0; i < kWidth; ++i)
            lanes |= moves(fill, drain, phase, stageAt(vector, i)) ? 1u << i : 0u;
        return lanes;
    }

    // The constants of a vector's lanes, from a table of the sections' ones;
    // 0 past the last stage.
    template <int... kLane>
    static constexpr V laneConstants(const double* sections, int vector,
                                     std::integer_sequence<int, kLane...>)
    {
        return V{(stageAt(vector, kLane) < kStages ? sections[stageAt(vector, kLane) % kSections]
                                                   : 0.0)...};
    }

    static constexpr auto kLanes = std::make_integer_sequence<int, kWidth>{};
    static constexpr auto kPhases = std::make_integer_sequence<int, kFactor>{};
    static constexpr auto kVectorIndices = std::make_integer_sequence<int, kVectors>{};
    static constexpr auto kEdgeIndices = std::make_integer_sequence<int, kEdgeGroups>{};

    explicit Wavefront(const WavefrontBlock& block)
        : driveGain(block.driveGain)
        , clampLimit(block.clamp ? 1.0 : INFINITY)
    {
        load(block, kVectorIndices);
        for (int c = 0; c < kChannels; ++c)
        {
            input[c] = block.input[c];
            output[c] = block.output[c];
        }
    }

    // Lane by lane from where the filters hold the states, each at an offset
    // known when compiled; what no stage reads starts at 0.
    template <int... kJ>
    void load(const WavefrontBlock& block, std::integer_sequence<int, kJ...>)
    {
        ((s1[kJ] = gather<kJ>(block.state1, kLanes)), ...);
        ((s2[kJ] = gather<kJ>(block.state2, kLanes)), ...);
        ((y[kJ] = V{}), ...);
        for (int batch = 0; batch < 2; ++batch)
        {
            for (int i = 0; i < kBatchVectors; ++i)
            {
                collected[batch][i] = V{};
                shaped[batch][i] = V{};
            }
        }
    }

    using States = double* const (&)[WavefrontBlock::kMaxChannels][2];

    template <int kJ, int... kLane>
    static V gather(States states, std::integer_sequence<int, kLane...>)
    {
        return V{stateOf(states, stageAt(kJ, kLane), kLane % kChannels)...};
    }

    [[gnu::always_inline]] static double stateOf(States states, int stage, int channel)
    {
        return stage < kStages ? states[channel][stage / kSections][stage % kSections] : 0.0;
    }

    void store(WavefrontBlock& block) const
    {
        scatter(block, std::make_integer_sequence<int, kStages * kChannels>{});
        block.finite = allFinite(kVectorIndices);
    }

    // Lane stage * kChannels + channel of the block's layout, each to where
    // its filter holds it.
    template <int... kLane>
    void scatter(WavefrontBlock& block, std::integer_sequence<int, kLane...>) const
    {
        ((block.state1[kLane % kChannels][kLane / kChannels / kSections]
                      [kLane / kChannels % kSections] =
              s1[vectorOf(kLane / kChannels)][laneOf(kLane / kChannels) + kLane % kChannels]),
         ...);
        ((block.state2[kLane % kChannels][kLane / kChannels / kSections]
                      [kLane / kChannels % kSections] =
              s2[vectorOf(kLane / kChannels)][laneOf(kLane / kChannels) + kLane % kChannels]),
         ...);
    }

    // x - x is 0 for a finite x and NaN otherwise, and a sum with a NaN in it
    // is NaN: one sum of every stage's states tells.
    template <int... kJ>
    bool allFinite(std::integer_sequence<int, kJ...>) const
    {
        V sum = {};
        ((sum = sum + blend<usedLanes(kJ)>((s1[kJ] - s1[kJ]) + (s2[kJ] - s2[kJ]), V{}, kLanes)),
         ...);
        return allZero(sum);
    }

    // Whole groups of eight steps throughout, so that each step's slot in the
    // curve's ring is fixed: the edges' groups, where only the lanes with a
    // sample of this block to work on move their state on, around the steady
    // ones. The last group may run past the last step with every lane at rest.
    template <Clamping kClamping>
    void wholeBlock(int n)
    {
        const std::int64_t fast = std::int64_t{kFactor} * n;
        fill(kEdgeIndices);
        for (std::int64_t t = kEdgeGroups * kFactor; t < fast; t += kFactor)
            group<-1, -1, kClamping>(t, kPhases);
        drain(fast, kEdgeIndices);
    }

    template <int... kGroup>
    void fill(std::integer_sequence<int, kGroup...>)
    {
        (edgeGroup<kGroup, -1>(kGroup * kFactor), ...);
    }

    template <int... kGroup>
    void drain(std::int64_t fast, std::integer_sequence<int, kGroup...>)
    {
        (edgeGroup<-1, kGroup>(fast + kGroup * kFactor), ...);
    }

    // The edges' groups apart from the steady loop, each compiled with the
    // lanes that move on at each of its steps known: a vector none of whose
    // lanes moves is left alone, and one where some do keeps the others' state
    // by a blend. Clamping as the block says spares a second copy of each.
    template <int kFill, int kDrain>
    [[gnu::noinline]] void edgeGroup(std::int64_t t)
    {
        group<kFill, kDrain, kClampIfBw>(t, kPhases);
    }

    // Eight steps of one host sample: its value enters at the first, and at
    // one of them a sample that decimation keeps leaves.
    template <int kFill, int kDrain, Clamping kClamping, int... kPhase>
    [[gnu::always_inline]] inline void group(std::int64_t t, std::integer_sequence<int, kPhase...>)
    {
        (hostStep<kFill, kDrain, kClamping, kPhase>(t + kPhase), ...);
    }

    template <int kFill, int kDrain, Clamping kClamping, int kPhase>
    [[gnu::always_inline]] inline void hostStep(std::int64_t now)
    {
        V in = {};
        if constexpr (kPhase == 0 && moves(kFill, kDrain, kPhase, 0))
            in = entering(now / kFactor);
        step<kFill, kDrain, kClamping, kPhase>(in, kVectorIndices);
        if constexpr (kPhase == kLatency % kFactor && moves(kFill, kDrain, kPhase, kStages - 1))
            leave<kClamping>((now - kLatency) / kFactor);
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
    template <Clamping kClamping>
    void leave(std::int64_t k) const
    {
        constexpr int kOutStage = kStages - 1;
        const C out = lanesAt<laneOf(kOutStage)>(y[vectorOf(kOutStage)],
                                                 std::make_integer_sequence<int, kChannels>{}) *
                      OversamplingFilter::kDownGain;
        using F = typename Lanes<kChannels>::Floats;
        F samples = __builtin_convertvector(out, F);
        if constexpr (kClamping == kClamp)
            samples = clampTo(samples, splat<F, kChannels>(1.0f));
        else if constexpr (kClamping == kClampIfBw)
            samples = clampTo(samples, splat<F, kChannels>(static_cast<float>(clampLimit)));
        for (int c = 0; c < kChannels; ++c)
            output[c][k] = samples[c];
    }

    // One step, in slot kSlot of the curve's ring. From the last vector down,
    // so that each one still reads what the vector before it gave at the last
    // step.
    template <int kFill, int kDrain, Clamping kClamping, int kSlot, int... kIndex>
    [[gnu::always_inline]] inline void step(V entering, std::integer_sequence<int, kIndex...>)
    {
        const V guard = splat<V, kWidth>(OversamplingFilter::kGuardOffset);
        // x * 2 as a multiplication: the compiler would make it x + x, the
        // same bits, but on the adders, which bind stereo, while the
        // multipliers have room.
        V two = splat<V, kWidth>(2.0);
        asm("" : "+x"(two));
        const V last = y[kVectors - 1];
        (vectorStep<kFill, kDrain, kClamping, kSlot, kVectors - 1 - kIndex>(entering, last, guard,
                                                                            two),
         ...);
    }

    // Vector j's sections, one step on. A stage that does not move keeps its
    // state; what it gives goes to a stage that does not move either.
    template <int kFill, int kDrain, Clamping kClamping, int kSlot, int kJ>
    [[gnu::always_inline]] inline void vectorStep(V entering, V last, V guard, V two)
    {
        V x;
        if constexpr (kJ == 0)
            x = shiftIn(entering, last, kLanes);
        else
            x = y[kJ - 1];
        if constexpr (kJ == vectorOf(kCurveStage))
            passCurve<kFill, kDrain, kClamping, kSlot>(x, kLanes);
        constexpr unsigned kMoving = movingLanes(kFill, kDrain, kSlot, kJ);
        if constexpr (kMoving != 0)
        {
            constexpr V f1 = laneConstants(OversamplingFilter::kFeedback1, kJ, kLanes);
            constexpr V f2 = laneConstants(OversamplingFilter::kFeedback2, kJ, kLanes);
            const V out = ((x + s1[kJ]) + guard) - guard;
            V next1 = (out * f1 + x * two) + s2[kJ];
            V next2 = out * f2 + x;
            if constexpr (kMoving != usedLanes(kJ))
            {
                // Lanes past the last stage move on, as in the steady loop.
                constexpr unsigned kTaken = kMoving | ~usedLanes(kJ);
                next1 = blend<kTaken>(next1, s1[kJ], kLanes);
                next2 = blend<kTaken>(next2, s2[kJ], kLanes);
            }
            s1[kJ] = next1;
            s2[kJ] = next2;
            y[kJ] = out;
        }
    }

    // Where in the curve's batches a step's values lie: the batch, then the
    // lane of its first channel counted across the batch's vectors.
    static constexpr int batchOf(int slot) { return slot / kBatchSteps; }
    static constexpr int batchLaneOf(int slot) { return slot % kBatchSteps * kChannels; }
    static constexpr int kCurveLane = laneOf(kCurveStage);

    // Whether the down filter's first section takes any value of a batch
    // that the group sends through the curve: it does so in the next group.
    static constexpr bool batchTaken(int fill, int drain, int batch)
    {
        bool taken = false;
        for (int slot = batch * kBatchSteps; slot < (batch + 1) * kBatchSteps; ++slot)
            taken = taken || moves(nextGroup(fill), nextGroup(drain), slot, kCurveStage);
        return taken;
    }

    // The down filter's first section takes what the curve made kCurveDelay
    // steps ago of the up filter's last section's output; the slot's last
    // step sends its batch through the curve, unless no value of it is taken.
    // The lanes move by shuffles within registers.
    template <int kFill, int kDrain, Clamping kClamping, int kSlot, int... kLane>
    [[gnu::always_inline]] inline void passCurve(V& x, std::integer_sequence<int, kLane...>)
    {
        constexpr int kBatch = batchOf(kSlot);
        constexpr int kPiece = batchLaneOf(kSlot) / kWidth;
        constexpr int kFirst = batchLaneOf(kSlot) % kWidth;
        V& into = collected[kBatch][kPiece];
        into = __builtin_shufflevector(into, x, pickLane(kLane, kFirst, kWidth + kCurveLane)...);
        x = __builtin_shufflevector(x, shaped[kBatch][kPiece],
                                    pickLane(kLane, kCurveLane, kWidth + kFirst)...);
        if constexpr (kSlot % kBatchSteps == kBatchSteps - 1 && batchTaken(kFill, kDrain, kBatch))
            curve<kClamping>(kBatch);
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
    template <Clamping kClamping>
    [[gnu::always_inline]] inline void curve(int batch)
    {
        for (int i = 0; i < kBatchVectors; ++i)
        {
            V out = softClipCurve(driveGain * (collected[batch][i] * OversamplingFilter::kUpGain));
            if constexpr (kClamping == kClamp)
                out = clampTo(out, splat<V, kWidth>(1.0));
            else if constexpr (kClamping == kClampIfBw)
                out = clampTo(out, splat<V, kWidth>(clampLimit));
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

    V s1[kVectors];
    V s2[kVectors];
    V y[kVectors]; // what each stage gave at the last step
    // Values on their way through the curve to the down filter, in two
    // batches of half a ring each. Step t leaves the up filter's output in
    // slot t % kCurveDelay of collected and takes from the same slot of shaped
    // what the curve made of step t - kCurveDelay's; the last step of a batch
    // sends the batch through the curve, half a ring before its first value
    // is taken, so that the curve's latency stays off the filters' path. In
    // the unrolled steady loop each slot is a fixed lane of a register.
    V collected[2][kBatchVectors];
    V shaped[2][kBatchVectors];
    const float* input[kChannels];
    float* output[kChannels];
    double driveGain;
    double clampLimit; // 1 with BW on, else infinite
};

template <int kWidth>
void wavefrontOfWidth(WavefrontBlock& block)
{
    if (block.channels == 1)
        Wavefront<kWidth, 1>::run(block);
    else
        Wavefront<kWidth, 2>::run(block);
}

} // namespace
} // namespace ferrovane
