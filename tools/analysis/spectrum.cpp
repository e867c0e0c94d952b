#include "analysis/spectrum.h"

#include "command_line/tool_error.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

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

} // namespace

void fft(std::vector<double>& data)
{
    const std::size_t n = data.size() / 2;
    if (!isPowerOfTwo(n) || data.size() % 2 != 0)
        throw ToolError("FFT size must be a power of two");

    for (std::size_t i = 1, j = 0; i < n; ++i)
    {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
        {
            std::swap(data[2 * i], data[2 * j]);
            std::swap(data[2 * i + 1], data[2 * j + 1]);
        }
    }
    for (std::size_t length = 2; length <= n; length <<= 1)
    {
        const double angle = -2.0 * std::numbers::pi / static_cast<double>(length);
        for (std::size_t start = 0; start < n; start += length)
        {
            for (std::size_t k = 0; k < length / 2; ++k)
            {
                const double wr = std::cos(angle * static_cast<double>(k));
                const double wi = std::sin(angle * static_cast<double>(k));
                const std::size_t a = 2 * (start + k);
                const std::size_t b = 2 * (start + k + length / 2);
                const double tr = data[b] * wr - data[b + 1] * wi;
                const double ti = data[b] * wi + data[b + 1] * wr;
                data[b] = data[a] - tr;
                data[b + 1] = data[a + 1] - ti;
                data[a] += tr;
                data[a + 1] += ti;
            }
        }
    }
}

std::vector<double> magnitudeSpectrumDb(const std::vector<float>& block, double floorDb)
{
    const std::size_t size = block.size();
    std::vector<double> data(2 * size, 0.0);
    double windowSum = 0.0;
    for (std::size_t i = 0; i < size; ++i)
    {
        const double w = blackmanHarris(i, size);
        windowSum += w;
        data[2 * i] = w * block[i];
    }
    fft(data);

    const double fullScale = windowSum / 2.0;
    std::vector<double> db(size / 2 + 1);
    for (std::size_t k = 0; k < db.size(); ++k)
    {
        const double magnitude = std::hypot(data[2 * k], data[2 * k + 1]) / fullScale;
        db[k] = magnitude > 0.0 ? std::max(floorDb, 20.0 * std::log10(magnitude)) : floorDb;
    }
    return db;
}

} // namespace ferrovane::host
