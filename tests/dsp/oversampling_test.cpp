#include "dsp/oversampling.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace ferrovane
{
namespace
{

TEST(ZeroStuff, EachSampleExactlyThenSevenZeros)
{
    const float source[] = {0.1f, -0.0f, -3.5f};
    std::vector<double> destination(8 * 3 + 1, 42.0);
    zeroStuff(source, destination.data(), 3);
    for (int k = 0; k < 3; ++k)
    {
        EXPECT_EQ(destination[8 * k], static_cast<double>(source[k]));
        EXPECT_EQ(std::signbit(destination[8 * k]), std::signbit(source[k]));
        for (int j = 1; j < 8; ++j)
            EXPECT_EQ(destination[8 * k + j], 0.0);
    }
    EXPECT_EQ(destination[24], 42.0);
}

TEST(Decimate, KeepsTheFirstOfEachEightRoundedToNearest)
{
    std::vector<double> source(16, 7.0);
    // Just above the midpoint between 1 and the next float up.
    source[0] = 1.0 + std::ldexp(1.0, -24) + std::ldexp(1.0, -40);
    source[8] = -0.1;
    float destination[3] = {5.0f, 5.0f, 5.0f};
    decimate(destination, source.data(), 2);
    EXPECT_EQ(destination[0], std::nextafter(1.0f, 2.0f));
    EXPECT_EQ(destination[1], -0.1f);
    EXPECT_EQ(destination[2], 5.0f);
}

TEST(ZeroStuffAndDecimate, CountOfZeroOrLessWritesNothing)
{
    const float source[] = {1.0f};
    double stuffed[8] = {9.0, 9.0, 9.0, 9.0, 9.0, 9.0, 9.0, 9.0};
    float decimated[1] = {9.0f};
    for (int n : {0, -8})
    {
        zeroStuff(source, stuffed, n);
        decimate(decimated, stuffed, n);
    }
    for (double s : stuffed)
        EXPECT_EQ(s, 9.0);
    EXPECT_EQ(decimated[0], 9.0f);
}

} // namespace
} // namespace ferrovane
