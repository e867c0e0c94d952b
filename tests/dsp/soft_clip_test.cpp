#include "dsp/soft_clip.h"

#include "reference/same_bits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace ferrovane
{
namespace
{

using reference::sameBits;

struct CurvePoint
{
    double v;
    double y;         // as published, rounded
    double tolerance; // half a unit in the last published digit
};

// The constants are given by their bits; they must be the doubles nearest to
// the published decimal values.
TEST(SoftClip, ConstantsAreThePublishedValues)
{
    EXPECT_EQ(kCurveP, 0.37011709966);
    EXPECT_EQ(kCurveQ, 1.1605589854);
    EXPECT_EQ(kCurveR, 0.1071000671);
}

TEST(SoftClip, MatchesPublishedCurve)
{
    const CurvePoint points[] = {
        {0.0, 0.0, 0.0},
        {0.5, 0.452564225794, 0.5e-12},
        {1.0, 0.760406151751, 0.5e-12},
        {1.5, 0.913162566834, 0.5e-12},
        {2.0, 0.971481187811, 0.5e-12},
        {3.0, 0.989211724084, 0.5e-12},
        {4.0, 0.993177970812, 0.5e-12},
        {10.0, 1.33297095138, 0.5e-11},
        {100.0, 10.7370167167, 0.5e-10},
    };
    for (const CurvePoint& p : points)
    {
        SCOPED_TRACE(p.v);
        EXPECT_NEAR(softClip(p.v), p.y, p.tolerance);
        EXPECT_TRUE(sameBits(softClip(-p.v), -softClip(p.v)));
    }
    // The full double at v = 1, and the float a full-scale sample becomes.
    EXPECT_EQ(softClip(1.0), 0.7604061517513464);
    EXPECT_EQ(static_cast<float>(softClip(1.0)), 0.76040614f);
}

TEST(SoftClip, IsOddAcrossMagnitudes)
{
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> exponent(-320.0, 307.0);
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    for (int i = 0; i < 100000; ++i)
    {
        const double v = mantissa(random) * std::pow(10.0, exponent(random));
        ASSERT_TRUE(sameBits(softClip(-v), -softClip(v))) << v;
    }
    EXPECT_TRUE(sameBits(softClip(0.0), 0.0));
    EXPECT_TRUE(sameBits(softClip(-0.0), -0.0));
}

TEST(SoftClip, ShapeNearTheBend)
{
    // Slope at the origin is 1/Q + R.
    EXPECT_NEAR(softClip(1e-9) / 1e-9, 0.96875382, 5e-9);

    // Local maximum near 2.92085, local minimum near 3.22872, 1.0 passed near 4.41437.
    double maxV = 0.0, maxY = 0.0, minV = 0.0, minY = 2.0, crossing = 0.0;
    for (double v = 2.5; v < 5.0; v += 1e-6)
    {
        const double y = softClip(v);
        if (v < 3.1 && y > maxY)
        {
            maxY = y;
            maxV = v;
        }
        if (v > 3.1 && v < 4.0 && y < minY)
        {
            minY = y;
            minV = v;
        }
        if (crossing == 0.0 && y > 1.0)
            crossing = v;
    }
    EXPECT_NEAR(maxV, 2.92085, 1e-5);
    EXPECT_NEAR(maxY, 0.989234, 5e-7);
    EXPECT_NEAR(minV, 3.22872, 1e-5);
    EXPECT_NEAR(minY, 0.989109, 5e-7);
    EXPECT_NEAR(crossing, 4.41437, 1e-5);
}

TEST(SoftClip, NanAndInfinityGiveNan)
{
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_TRUE(std::isnan(softClip(std::numeric_limits<double>::quiet_NaN())));
    EXPECT_TRUE(std::isnan(softClip(inf)));
    EXPECT_TRUE(std::isnan(softClip(-inf)));
}

} // namespace
} // namespace ferrovane
