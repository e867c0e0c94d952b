#pragma once

#include <bit>
#include <cstdint>

namespace ferrovane
{

struct WavefrontBlock;

// Fixed 20th-order low-pass (Chebyshev type I, bilinear transform) for the
// eightfold rate: ten second-order sections with numerator 1, 2, 1, each a
// transposed direct-form-II biquad, followed by a final gain. processUp
// interpolates a zero-stuffed stream (its gain makes up for the seven inserted
// zeros); processDown removes what lies above the host's band before
// decimation. The state is cleared by construction, and at the end of a call
// that leaves it NaN or infinite: one non-finite input sample would otherwise
// stay in the recursions for ever, and finite input plays finite again from
// the next call on.
class OversamplingFilter
{
public:
    static constexpr int kSectionCount = 10;

    // Added to and then subtracted from every section's output sum. Sums below
    // about 9.6e-35 come out as exactly 0, so the recursions never go
    // subnormal. Both operations must stay at run time: without -ffast-math the
    // compiler may not cancel them, and a test checks that the build keeps them.
    static constexpr double kGuardOffset =
        std::bit_cast<double>(std::uint64_t{0x3C32725DD1D243AC}); // 1e-18
    static constexpr double kUpGain =
        std::bit_cast<double>(std::uint64_t{0x3C1E8707BF05085B}); // 4.137242570450458e-19
    static constexpr double kDownGain =
        std::bit_cast<double>(std::uint64_t{0x3BEE8707BF05085B}); // kUpGain / 8

    OversamplingFilter();

    // Filter count samples in place; a count of 0 or less does nothing.
    void processUp(double* samples, std::int32_t count);
    void processDown(double* samples, std::int32_t count);

    // The sections of one or two channels' filter pairs, lane by lane, for the
    // HQ wavefront, and back; the way back ends as every call does, clearing a
    // state that is not finite.
    static void toLanes(WavefrontBlock& block, const OversamplingFilter* const* up,
                        const OversamplingFilter* const* down);
    static void fromLanes(const WavefrontBlock& block, OversamplingFilter* const* up,
                          OversamplingFilter* const* down);

private:
    void process(double* samples, std::int32_t count, double finalGain);
    void clearStateIfNotFinite();

    // The scratch word of the filter's data model: the input of the section
    // being computed, read by that section's state updates. After a call it
    // holds the last output before the final gain. The wavefront keeps these
    // inputs in its lanes and leaves this word alone.
    double sectionInput;
    double feedback1[kSectionCount];
    double feedback2[kSectionCount];
    double state1[kSectionCount];
    double state2[kSectionCount];
};

} // namespace ferrovane
