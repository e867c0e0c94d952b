// The spectra that analyze draws: a sine on a bin reads its level there, the
// window keeps its leakage far from the tone below its side lobes, and a
// block the FFT is not made for is refused.

#include "analysis/spectrum.h"
#include "common/tool_error.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <numbers>
#include <vector>

namespace ferrovane::host
{
namespace
{

constexpr double kFloorDb = -200.0;

std::vector<float> sine(std::size_t size, std::size_t bin, double amplitude)
{
    std::vector<float> block(size);
    for (std::size_t i = 0; i < size; ++i)
        block[i] = static_cast<float>(
            amplitude * std::sin(2.0 * std::numbers::pi * static_cast<double>(bin * i) /
                                 static_cast<double>(size)));
    return block;
}

TEST(Spectrum, ASineOnABinReadsItsLevelThere)
{
    const struct
    {
        std::size_t size;
        std::size_t bin;
        double amplitude;
    } cases[] = {{8192, 1024, 1.0}, {8192, 7, 0.5}, {1024, 300, 0.001}, {8, 2, 1.0}};
    for (const auto& c : cases)
    {
        const std::vector<double> db =
            magnitudeSpectrumDb(sine(c.size, c.bin, c.amplitude), kFloorDb);
        ASSERT_EQ(db.size(), c.size / 2 + 1);
        EXPECT_NEAR(db[c.bin], 20.0 * std::log10(c.amplitude), 1e-4) << c.size << " " << c.bin;
        // The window's main lobe is four bins either side; its side lobes
        // lie near -92 dB.
        for (std::size_t k = 0; k < db.size(); ++k)
        {
            if (k + 4 < c.bin || k > c.bin + 4)
            {
                EXPECT_LT(db[k], db[c.bin] - 90.0) << c.size << " " << c.bin << " at " << k;
            }
        }
    }
}

TEST(Spectrum, SilenceIsTheFloor)
{
    for (const double level : magnitudeSpectrumDb(std::vector<float>(64), -140.0))
        EXPECT_EQ(level, -140.0);
}

TEST(Spectrum, OnlyPowersOfTwoAreTaken)
{
    for (const std::size_t size : {0, 1, 6, 6000})
        EXPECT_THROW(magnitudeSpectrumDb(std::vector<float>(size), kFloorDb), ToolError) << size;
}

} // namespace
} // namespace ferrovane::host
