#include "analysis/spectrum.h"

#include "common/tool_error.h"

#include <kiss_fftr.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <string>

namespace ferrovane::host
{
namespace
{

bool isPowerOfTwo(std::size_t n)
{
    return n != 0 && (n & (n - 1)) == 0;
}

double blackmanHarris(std::size_t i, std::size_t size)
{
    const double x = 2.0 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(size);
    return 0.35875 - 0.48829 * std::cos(x) + 0.14128 * std::cos(2.0 * x) -
           0.01168 * std::cos(3.0 * x);
}

struct FftrFree
{
    void operator()(kiss_fftr_state* state) const { kiss_fftr_free(state); }
};

} // namespace

std::vector<double> magnitudeSpectrumDb(const std::vector<float>& block, double floorDb)
{
    const std::size_t size = block.size();
    // kissfft takes any even size; a power of two keeps the bins where the
    // callers put their tones.
    if (!isPowerOfTwo(size) || size < 2 ||
        size > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        throw ToolError("FFT size must be a power of two");
    const std::unique_ptr<kiss_fftr_state, FftrFree> fft(
        kiss_fftr_alloc(static_cast<int>(size), 0, nullptr, nullptr));
    if (!fft)
        throw ToolError("no memory for an FFT of " + std::to_string(size) + " points");

    std::vector<kiss_fft_scalar> windowed(size);
    double windowSum = 0.0;
    for (std::size_t i = 0; i < size; ++i)
    {
        const double w = blackmanHarris(i, size);
        windowSum += w;
        windowed[i] = static_cast<kiss_fft_scalar>(w * block[i]);
    }
    std::vector<kiss_fft_cpx> bins(size / 2 + 1);
    kiss_fftr(fft.get(), windowed.data(), bins.data());

    const double fullScale = windowSum / 2.0;
    std::vector<double> db(bins.size());
    for (std::size_t k = 0; k < db.size(); ++k)
    {
        const double magnitude =
            std::hypot(static_cast<double>(bins[k].r), static_cast<double>(bins[k].i)) / fullScale;
        db[k] = magnitude > 0.0 ? std::max(floorDb, 20.0 * std::log10(magnitude)) : floorDb;
    }
    return db;
}

} // namespace ferrovane::host
