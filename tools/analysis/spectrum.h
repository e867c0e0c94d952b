#pragma once

#include <vector>

namespace ferrovane::host
{

// Magnitude spectrum of a block whose length is a power of two, windowed with
// a 4-term Blackman-Harris window (side lobes near -92 dB) and scaled so that
// a full-scale sine reads 0 dB at its peak. Returns size/2 + 1 bins in dB,
// floored at floorDb; bin k lies at k * sampleRate / size.
std::vector<double> magnitudeSpectrumDb(const std::vector<float>& block, double floorDb);

} // namespace ferrovane::host
