#include "dsp/oversampling_filter.h"

#include "reference/reference_filter.h"
#include "reference/same_bits.h"

#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <span>
#include <vector>

namespace ferrovane
{
namespace
{

using reference::firstDifference;

enum class Routine
{
    Up,
    Down
};

void run(OversamplingFilter& filter, Routine routine, double* samples, int count)
{
    if (routine == Routine::Up)
        filter.processUp(samples, count);
    else
        filter.processDown(samples, count);
}

void run(reference::Filter& filter, Routine routine, double* samples, int count)
{
    if (routine == Routine::Up)
        filter.processUp(samples, count);
    else
        filter.processDown(samples, count);
}

double finalGain(Routine routine)
{
    return std::bit_cast<double>(routine == Routine::Up ? std::uint64_t{0x3C1E8707BF05085B}
                                                        : std::uint64_t{0x3BEE8707BF05085B});
}

std::vector<double> impulse(int length)
{
    std::vector<double> samples(length, 0.0);
    samples[0] = 1.0;
    return samples;
}

std::vector<double> randomSignal(std::mt19937_64& random, int length, double amplitude)
{
    std::uniform_real_distribution<double> value(-amplitude, amplitude);
    std::vector<double> samples(length);
    for (double& s : samples)
        s = value(random);
    return samples;
}

std::span<const double> view(const std::vector<double>& v)
{
    return {v.data(), v.size()};
}

class OversamplingFilterTest : public ::testing::TestWithParam<Routine>
{
};

TEST_P(OversamplingFilterTest, FirstImpulseSampleIsTheFinalGain)
{
    OversamplingFilter filter;
    std::vector<double> samples = impulse(4);
    run(filter, GetParam(), samples.data(), 4);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(samples[0]),
              std::bit_cast<std::uint64_t>(finalGain(GetParam())));
}

TEST_P(OversamplingFilterTest, CountOfZeroOrLessTouchesNeitherBufferNorState)
{
    OversamplingFilter filter;
    std::vector<double> primed = impulse(37);
    run(filter, GetParam(), primed.data(), 37);
    OversamplingFilter twin = filter;

    for (int count : {0, -1, INT_MIN})
    {
        std::vector<double> untouched = {0.25, -3.0};
        run(filter, GetParam(), untouched.data(), count);
        EXPECT_EQ(untouched, (std::vector<double>{0.25, -3.0})) << count;
    }
    std::vector<double> a(50, 0.5), b(50, 0.5);
    run(filter, GetParam(), a.data(), 50);
    run(twin, GetParam(), b.data(), 50);
    EXPECT_EQ(firstDifference(view(a), view(b)), -1);
}

TEST_P(OversamplingFilterTest, SplitAnywhereGivesTheSameBits)
{
    std::mt19937_64 random(11);
    const std::vector<double> input = randomSignal(random, 160, 1.0);
    OversamplingFilter whole;
    std::vector<double> expected = input;
    run(whole, GetParam(), expected.data(), 160);

    for (int split = 0; split <= 160; ++split)
    {
        OversamplingFilter pieces;
        std::vector<double> got = input;
        run(pieces, GetParam(), got.data(), split);
        run(pieces, GetParam(), got.data() + split, 0);
        run(pieces, GetParam(), got.data() + split, 160 - split);
        ASSERT_EQ(firstDifference(view(got), view(expected)), -1) << "split at " << split;
    }
}

TEST_P(OversamplingFilterTest, MatchesReferenceBitForBit)
{
    std::mt19937_64 random(3);
    OversamplingFilter filter;
    reference::Filter ref;
    // Amplitudes from full scale down to where the guard offset quantises the
    // sums, and beyond full scale; consecutive calls carry the state.
    for (double amplitude : {1.0, 1e3, 1e-3, 1e-30, 1e-36, 40.0, 1e-17})
    {
        for (int length : {1, 7, 512, 4096})
        {
            std::vector<double> got = randomSignal(random, length, amplitude);
            std::vector<double> expected = got;
            run(filter, GetParam(), got.data(), length);
            run(ref, GetParam(), expected.data(), length);
            ASSERT_EQ(firstDifference(view(got), view(expected)), -1)
                << "amplitude " << amplitude << ", length " << length;
        }
    }
}

TEST_P(OversamplingFilterTest, NonFiniteInputIsForgottenByTheNextCall)
{
    std::mt19937_64 random(17);
    const double inf = std::numeric_limits<double>::infinity();
    for (double bad : {std::numeric_limits<double>::quiet_NaN(), inf, -inf})
    {
        for (int position : {0, 5, 300})
        {
            OversamplingFilter filter;
            std::vector<double> block = randomSignal(random, 301, 1.0);
            block[static_cast<std::size_t>(position)] = bad;
            run(filter, GetParam(), block.data(), 301);
            EXPECT_FALSE(std::isfinite(block.back())) << "the bad sample was filtered";

            // The next call starts from cleared state: a fresh filter's output.
            std::vector<double> got = randomSignal(random, 200, 1.0);
            std::vector<double> expected = got;
            run(filter, GetParam(), got.data(), 200);
            reference::Filter fresh;
            run(fresh, GetParam(), expected.data(), 200);
            ASSERT_EQ(firstDifference(view(got), view(expected)), -1) << bad << " at " << position;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Routines, OversamplingFilterTest,
                         ::testing::Values(Routine::Up, Routine::Down),
                         [](const auto& info)
                         { return info.param == Routine::Up ? "Up" : "Down"; });

TEST(OversamplingFilter, GuardOffsetTurnsTinyFirstSamplesIntoExactZero)
{
    // Without the offset applied at run time, a tiny sample would pass the
    // filter as a tiny non-zero number; with it, every sum below 2^-113
    // (about 9.63e-35) rounds to 0.
    // Short and long calls take different paths through the cascade, so the
    // tiny sample comes first in a short call and late in a long one.
    for (double tiny : {9.6e-35, -9.6e-35, 1e-35, 1e-40, 4.9e-324, -1e-300})
    {
        for (Routine routine : {Routine::Up, Routine::Down})
        {
            for (std::size_t position : {0, 30})
            {
                OversamplingFilter filter;
                std::vector<double> samples(position + 3, 0.0);
                samples[position] = tiny;
                run(filter, routine, samples.data(), static_cast<int>(samples.size()));
                EXPECT_EQ(samples[position], 0.0) << "the guard offset was not applied to " << tiny;
            }
        }
    }
    // Just above the threshold the sum survives, rounded to a multiple of 2^-112.
    OversamplingFilter filter;
    std::vector<double> samples(33, 0.0);
    samples[30] = 9.7e-35;
    filter.processDown(samples.data(), 33);
    EXPECT_EQ(samples[30], std::ldexp(1.0, -112) * finalGain(Routine::Down));
}

TEST(OversamplingFilter, ConstantInputSettlesAtTheDcGain)
{
    OversamplingFilter down;
    std::vector<double> ones(20000, 1.0);
    down.processDown(ones.data(), 20000);
    EXPECT_NEAR(ones.back(), 0.9999911, 5e-8);

    // Zero-stuffed ones through processUp: the average level over a group of
    // eight settles at the same value, the full DC gain at eight times it.
    OversamplingFilter up;
    std::vector<double> stuffed(20000 * 8, 0.0);
    for (std::size_t i = 0; i < stuffed.size(); i += 8)
        stuffed[i] = 1.0;
    up.processUp(stuffed.data(), static_cast<int>(stuffed.size()));
    double sum = 0.0;
    for (std::size_t i = stuffed.size() - 8; i < stuffed.size(); ++i)
        sum += stuffed[i];
    EXPECT_NEAR(sum / 8.0, 0.9999911, 5e-8);

    OversamplingFilter upDc;
    std::vector<double> dc(20000, 1.0);
    upDc.processUp(dc.data(), 20000);
    EXPECT_NEAR(dc.back(), 7.9999289, 5e-8);
}

} // namespace
} // namespace ferrovane
