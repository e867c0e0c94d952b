#include "dsp/oversamplingfilter.h"

#include <bit>

namespace ferrovane {

namespace {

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

} // namespace

OversamplingFilter::OversamplingFilter()
    : sectionInput(0.0)
{
    for (int k = 0; k < kSections; ++k) {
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

void OversamplingFilter::process(double* samples, std::int32_t count, double finalGain)
{
    if (count <= 0)
        return;

    // Work on local copies: the sample buffer cannot alias them, so the
    // compiler keeps the recursion out of memory.
    double f1[kSections];
    double f2[kSections];
    double s1[kSections];
    double s2[kSections];
    for (int k = 0; k < kSections; ++k) {
        f1[k] = feedback1[k];
        f2[k] = feedback2[k];
        s1[k] = state1[k];
        s2[k] = state2[k];
    }

    double x = 0.0;
    for (std::int32_t i = 0; i < count; ++i) {
        x = samples[i];
        for (int k = 0; k < kSections; ++k) {
            const double in = x;
            const double y = ((in + s1[k]) + kGuardOffset) - kGuardOffset;
            s1[k] = (y * f1[k] + in * 2.0) + s2[k];
            s2[k] = y * f2[k] + in;
            x = y;
        }
        samples[i] = x * finalGain;
    }

    sectionInput = x;
    for (int k = 0; k < kSections; ++k) {
        state1[k] = s1[k];
        state2[k] = s2[k];
    }
}

} // namespace ferrovane
