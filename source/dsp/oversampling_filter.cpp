#include "dsp/oversampling_filter.h"

#include <bit>
#include <cmath>

namespace ferrovane
{

namespace
{

constexpr int kSections = OversamplingFilter::kSectionCount;

constexpr double fromBits(std::uint64_t bits)
{
    return std::bit_cast<double>(bits);
}

// Denominator coefficients of the sections, as exact IEEE 754 bit patterns.
constexpr double kFeedback1[kSections] = {
    fromBits(0x3FFD4DCB48B2AC18), // 1.8314926948321553
    fromBits(0x3FFD472ABFE36D61), // 1.8298747535362383
    fromBits(0x3FFD3BA04283155E), // 1.8270571325423002
    fromBits(0x3FFD2E691D9B2462), // 1.8238307148442563
    fromBits(0x3FFD23F07EC00D95), // 1.8212742758922549
    fromBits(0x3FFD21595E842B42), // 1.8206418697397599
    fromBits(0x3FFD2BF8A6FC7082), // 1.8232351801771363
    fromBits(0x3FFD48CBB6EB8610), // 1.8302724023163854
    fromBits(0x3FFD7BF4204CAFCB), // 1.8427621137334309
    fromBits(0x3FFDC83E08CE4CDE), // 1.8613872856120035
};

constexpr double kFeedback2[kSections] = {
    fromBits(0xBFEADB4E70DD6F83), // -0.83927080196325254
    fromBits(0xBFEAFAF1556475C4), // -0.8431326549359075
    fromBits(0xBFEB396D683E68A5), // -0.85076017723192321
    fromBits(0xBFEB953FF0F5CEB0), // -0.86196896612678664
    fromBits(0xBFEC0C4AC71E0EED), // -0.87650050058479467
    fromBits(0xBFEC9BF81F81D0A6), // -0.89403921273926268
    fromBits(0xBFED415CD063C07B), // -0.91422882748703616
    fromBits(0xBFEDF951EC74F57C), // -0.93668457205755784
    fromBits(0xBFEEC0809B7C5F18), // -0.9609988247711696
    fromBits(0xBFEF935DF347AA25), // -0.98673913493741294
};

// Added to and then subtracted from every section's output sum. Sums below
// about 9.6e-35 come out as exactly 0, so the recursions never go subnormal.
// Both operations must stay at run time: without -ffast-math the compiler may
// not cancel them, and a test checks that the build keeps them.
constexpr double kGuardOffset = fromBits(0x3C32725DD1D243AC); // 1e-18

constexpr double kUpGain = fromBits(0x3C1E8707BF05085B);   // 4.137242570450458e-19
constexpr double kDownGain = fromBits(0x3BEE8707BF05085B); // 5.171553213063072e-20, kUpGain / 8

// Two doubles processed side by side; the compiler maps this onto one SSE2
// register (or onto scalar code on targets without it). Lane arithmetic is
// ordinary IEEE double arithmetic, so results are the same bits as scalar code.
using Pair = double __attribute__((vector_size(16)));
using PairSelect = long long __attribute__((vector_size(16)));

constexpr int kPairs = kSections / 2;
constexpr int kFill = kSections - 1; // steps before the last section sees the first sample

struct Section
{
    double feedback1;
    double feedback2;
    double& state1;
    double& state2;

    // One sample through one section; the operation order is fixed.
    double run(double in) const
    {
        const double y = ((in + state1) + kGuardOffset) - kGuardOffset;
        state1 = (y * feedback1 + in * 2.0) + state2;
        state2 = y * feedback2 + in;
        return y;
    }
};

} // namespace

OversamplingFilter::OversamplingFilter()
    : sectionInput(0.0)
{
    for (int k = 0; k < kSections; ++k)
    {
        feedback1[k] = kFeedback1[k];
        feedback2[k] = kFeedback2[k];
        state1[k] = 0.0;
        state2[k] = 0.0;
    }
}

void OversamplingFilter::processUp(double* samples, std::int32_t count)
{
    process(samples, count, kUpGain);
}

void OversamplingFilter::processDown(double* samples, std::int32_t count)
{
    process(samples, count, kDownGain);
}

// The cascade is run as a wavefront: at step t, section k filters sample
// t - k, taking as input what section k - 1 produced at step t - 1. The ten
// sections of one step are independent of each other, so they run in pairs
// in vector registers instead of waiting on each other, while every section
// still sees its samples in order and computes them with the same operations
// as one sample at a time through all sections. The steps while the wavefront
// fills and drains (and all steps of very short calls) run one section at a
// time.
void OversamplingFilter::process(double* samples, std::int32_t count, double finalGain)
{
    if (count <= 0)
        return;

    // pipe[k]: what section k produced at the previous step.
    double pipe[kSections] = {};

    auto scalarStep = [&](std::int64_t t)
    {
        const int first = t - count + 1 > 0 ? static_cast<int>(t - count + 1) : 0;
        const int last = t < kFill ? static_cast<int>(t) : kFill;
        for (int k = last; k >= first; --k)
        {
            const Section section{feedback1[k], feedback2[k], state1[k], state2[k]};
            pipe[k] = section.run(k == 0 ? samples[t] : pipe[k - 1]);
            if (k == kFill)
                samples[t - kFill] = pipe[k] * finalGain;
        }
    };

    for (std::int64_t t = 0; t < kFill; ++t)
        scalarStep(t);

    if (count > kFill)
    {
        Pair f1[kPairs], f2[kPairs], s1[kPairs], s2[kPairs], y[kPairs];
        for (int j = 0; j < kPairs; ++j)
        {
            f1[j] = Pair{feedback1[2 * j], feedback1[2 * j + 1]};
            f2[j] = Pair{feedback2[2 * j], feedback2[2 * j + 1]};
            s1[j] = Pair{state1[2 * j], state1[2 * j + 1]};
            s2[j] = Pair{state2[2 * j], state2[2 * j + 1]};
            y[j] = Pair{pipe[2 * j], pipe[2 * j + 1]};
        }
        const Pair guard = {kGuardOffset, kGuardOffset};
        const Pair two = {2.0, 2.0};

        for (std::int64_t t = kFill; t < count; ++t)
        {
            // Section 2j takes section 2j - 1's last output, section 2j + 1 section 2j's.
            Pair x[kPairs];
            x[0] = Pair{samples[t], y[0][0]};
#pragma GCC unroll 5
            for (int j = 1; j < kPairs; ++j)
                x[j] = __builtin_shuffle(y[j - 1], y[j], PairSelect{1, 2});
#pragma GCC unroll 5
            for (int j = 0; j < kPairs; ++j)
            {
                y[j] = ((x[j] + s1[j]) + guard) - guard;
                s1[j] = (y[j] * f1[j] + x[j] * two) + s2[j];
                s2[j] = y[j] * f2[j] + x[j];
            }
            samples[t - kFill] = y[kPairs - 1][1] * finalGain;
        }

        for (int j = 0; j < kPairs; ++j)
        {
            for (int lane = 0; lane < 2; ++lane)
            {
                state1[2 * j + lane] = s1[j][lane];
                state2[2 * j + lane] = s2[j][lane];
                pipe[2 * j + lane] = y[j][lane];
            }
        }
    }

    for (std::int64_t t = count > kFill ? count : kFill; t < std::int64_t{count} + kFill; ++t)
        scalarStep(t);

    sectionInput = pipe[kFill];
    clearStateIfNotFinite();
}

void OversamplingFilter::clearStateIfNotFinite()
{
    bool finite = true;
    for (int k = 0; k < kSections; ++k)
        finite = finite && std::isfinite(state1[k]) && std::isfinite(state2[k]);
    if (finite)
        return;
    for (int k = 0; k < kSections; ++k)
    {
        state1[k] = 0.0;
        state2[k] = 0.0;
    }
}

} // namespace ferrovane
