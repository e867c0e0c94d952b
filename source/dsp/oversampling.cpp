#include "dsp/oversampling.h"

#include <cstddef>

namespace ferrovane
{

void zeroStuff(const float* source, double* destination, int n)
{
    for (int k = 0; k < n; ++k)
    {
        double* group = destination + kOversamplingFactor * static_cast<std::ptrdiff_t>(k);
        group[0] = static_cast<double>(source[k]);
        for (int j = 1; j < kOversamplingFactor; ++j)
            group[j] = 0.0;
    }
}

void decimate(float* destination, const double* source, int n)
{
    for (int k = 0; k < n; ++k)
        destination[k] =
            static_cast<float>(source[kOversamplingFactor * static_cast<std::ptrdiff_t>(k)]);
}

} // namespace ferrovane
