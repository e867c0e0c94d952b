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

    // Denominator coefficients of the sections, as exact IEEE 754 bit
    // patterns; every filter has these, and the HQ wavefront holds them as
    // constants of its own lanes.
    static constexpr double kFeedback1[kSectionCount] = {
        std::bit_cast<double>(std::uint64_t{0x3FFD4DCB48B2AC18}), // 1.8314926948321553
        std::bit_cast<double>(std::uint64_t{0x3FFD472ABFE36D61}), // 1.8298747535362383
        std::bit_cast<double>(std::uint64_t{0x3FFD3BA04283155E}), // 1.8270571325423002
        std::bit_cast<double>(std::uint64_t{0x3FFD2E691D9B2462}), // 1.8238307148442563
        std::bit_cast<double>(std::uint64_t{0x3FFD23F07EC00D95}), // 1.8212742758922549
        std::bit_cast<double>(std::uint64_t{0x3FFD21595E842B42}), // 1.8206418697397599
        std::bit_cast<double>(std::uint64_t{0x3FFD2BF8A6FC7082}), // 1.8232351801771363
        std::bit_cast<double>(std::uint64_t{0x3FFD48CBB6EB8610}), // 1.8302724023163854
        std::bit_cast<double>(std::uint64_t{0x3FFD7BF4204CAFCB}), // 1.8427621137334309
        std::bit_cast<double>(std::uint64_t{0x3FFDC83E08CE4CDE}), // 1.8613872856120035
    };
    static constexpr double kFeedback2[kSectionCount] = {
        std::bit_cast<double>(std::uint64_t{0xBFEADB4E70DD6F83}), // -0.83927080196325254
        std::bit_cast<double>(std::uint64_t{0xBFEAFAF1556475C4}), // -0.8431326549359075
        std::bit_cast<double>(std::uint64_t{0xBFEB396D683E68A5}), // -0.85076017723192321
        std::bit_cast<double>(std::uint64_t{0xBFEB953FF0F5CEB0}), // -0.86196896612678664
        std::bit_cast<double>(std::uint64_t{0xBFEC0C4AC71E0EED}), // -0.87650050058479467
        std::bit_cast<double>(std::uint64_t{0xBFEC9BF81F81D0A6}), // -0.89403921273926268
        std::bit_cast<double>(std::uint64_t{0xBFED415CD063C07B}), // -0.91422882748703616
        std::bit_cast<double>(std::uint64_t{0xBFEDF951EC74F57C}), // -0.93668457205755784
        std::bit_cast<double>(std::uint64_t{0xBFEEC0809B7C5F18}), // -0.9609988247711696
        std::bit_cast<double>(std::uint64_t{0xBFEF935DF347AA25}), // -0.98673913493741294
    };

    OversamplingFilter();

    // Filter count samples in place; a count of 0 or less does nothing.
    void processUp(double* samples, std::int32_t count);
    void processDown(double* samples, std::int32_t count);

    // The HQ wavefront works on the section states of one or two channels'
    // filter pairs where they lie: lendStates puts them in the block, and
    // endWavefrontBlock then ends the block as every call does, clearing a
    // state that is not finite.
    static void lendStates(WavefrontBlock& block, OversamplingFilter* const* up,
                           OversamplingFilter* const* down);
    static void endWavefrontBlock(const WavefrontBlock& block, OversamplingFilter* const* up,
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
