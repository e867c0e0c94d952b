#pragma once

namespace ferrovane
{

// The HQ routes run the curve at this many times the host's sample rate.
inline constexpr int kOversamplingFactor = 8;

// Write source sample k, converted exactly to double, to destination index 8k
// and 0.0 to the seven indexes after it. The destination holds 8 * n doubles.
// An n of 0 or less writes nothing.
void zeroStuff(const float* source, double* destination, int n);

// Write source index 8k, rounded to float, to destination k: the first sample
// of each group of eight survives. An n of 0 or less writes nothing.
void decimate(float* destination, const double* source, int n);

} // namespace ferrovane
