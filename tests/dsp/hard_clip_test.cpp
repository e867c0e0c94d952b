#include "dsp/hard_clip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace ferrovane
{
namespace
{

template <typename Sample>
class HardClip : public ::testing::Test
{
};

using SampleTypes = ::testing::Types<float>;
TYPED_TEST_SUITE(HardClip, SampleTypes);

TYPED_TEST(HardClip, ClampsOutsideUnitAndKeepsEverythingElse)
{
    using S = TypeParam;
    const S inf = std::numeric_limits<S>::infinity();
    const S justAbove = std::nextafter(S(1), S(2));
    const S justBelow = std::nextafter(S(-1), S(-2));
    struct Case
    {
        S in;
        S out;
    };
    const Case cases[] = {
        {S(1.5), S(1)},
        {S(-1.5), S(-1)},
        {justAbove, S(1)},
        {justBelow, S(-1)},
        {inf, S(1)},
        {-inf, S(-1)},
        {S(1), S(1)},
        {S(-1), S(-1)},
        {S(0.25), S(0.25)},
        {S(-0.0), S(-0.0)},
        {std::nextafter(S(1), S(0)), std::nextafter(S(1), S(0))},
    };
    std::vector<S> samples;
    for (const Case& c : cases)
        samples.push_back(c.in);
    samples.push_back(std::numeric_limits<S>::quiet_NaN());
    hardClip(samples.data(), static_cast<int>(samples.size()));
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(samples[i], cases[i].out) << "input " << cases[i].in;
    EXPECT_TRUE(std::signbit(samples[9]));
    EXPECT_TRUE(std::isnan(samples.back()));

    S untouched[] = {S(5)};
    hardClip(untouched, 0);
    hardClip(untouched, -1);
    EXPECT_EQ(untouched[0], S(5));
}

} // namespace
} // namespace ferrovane
