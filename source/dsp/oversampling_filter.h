#pragma once

#include <cstdint>

namespace ferrovane
{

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

    OversamplingFilter();

    // Filter count samples in place; a count of 0 or less does nothing.
    void processUp(double* samples, std::int32_t count);
    void processDown(double* samples, std::int32_t count);

private:
    void process(double* samples, std::int32_t count, double finalGain);
    void clearStateIfNotFinite();

    // The scratch word of the filter's data model: the input of the section
    // being computed. The paired recursion keeps those inputs in registers, so
    // this is only written, at the end of each call, and never read.
    double sectionInput;
    double feedback1[kSectionCount];
    double feedback2[kSectionCount];
    double state1[kSectionCount];
    double state2[kSectionCount];
};

} // namespace ferrovane
