#include "dsp/channel_routes.h"
#include "dsp/drive_gain.h"
#include "dsp/oversampling_filter.h"

#include "reference/reference_block.h"
#include "reference/same_bits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <span>
#include <string>
#include <vector>

namespace ferrovane
{
namespace
{

using reference::firstDifference;

struct RouteCase
{
    bool hq;
    bool bw;
    bool inPlace;
    int capacity; // host samples the work buffer holds
};

std::string caseName(const ::testing::TestParamInfo<RouteCase>& info)
{
    const RouteCase& c = info.param;
    return std::string(c.hq ? "HQ" : "Base") + (c.bw ? "BW" : "") +
           (c.inPlace ? "InPlace" : "Separate") + "Capacity" + std::to_string(c.capacity);
}

class ChannelRoutes : public ::testing::TestWithParam<RouteCase>
{
protected:
    // Runs one block through the production route and the reference and
    // returns the production output.
    std::vector<float> runBlock(const std::vector<float>& input, double driveGain)
    {
        const RouteCase& c = GetParam();
        const int n = static_cast<int>(input.size());

        std::vector<float> expected(input.size());
        reference::processChannel(c.hq, c.bw, input.data(), expected.data(), n, driveGain, ref);

        std::vector<float> buffer = input;
        std::vector<float> separate(input.size(), -7.0f);
        float* output = c.inPlace ? buffer.data() : separate.data();
        processChannelRoute(c.hq, c.bw, buffer.data(), output, n, driveGain, up, down, work);

        std::vector<float> got(output, output + n);
        EXPECT_EQ(firstDifference<float>(got, expected), -1) << "block of " << n;
        if (!c.inPlace)
        {
            EXPECT_EQ(buffer, input) << "the input buffer was written";
        }
        return got;
    }

    OversamplingFilter up;
    OversamplingFilter down;
    reference::ChannelFilters ref;
    std::vector<double> workStorage =
        std::vector<double>(8 * static_cast<std::size_t>(GetParam().capacity));
    std::span<double> work{workStorage};
};

TEST_P(ChannelRoutes, MatchReferenceBitForBitAcrossBlocks)
{
    std::mt19937 random(5);
    std::uniform_real_distribution<float> sample(-1.0f, 1.0f);
    const double drives[] = {0.5, 0.0, 1.0, 0.3, 0.87};
    const float levels[] = {1.0f, 4.0f, 0.01f, 1e-30f, 1.0f};
    const int lengths[] = {64, 0, 1, 513, 300, 1000, 7};
    for (int block = 0; block < 14; ++block)
    {
        std::vector<float> input(lengths[block % 7]);
        for (float& s : input)
            s = levels[block % 5] * sample(random);
        if (!input.empty()) // a full-scale peak somewhere in every block
            input[input.size() / 2] = block % 2 ? 1.0f : -1.0f;
        const std::vector<float> output = runBlock(input, driveGainFromDrive(drives[block % 5]));
        if (GetParam().bw)
        {
            for (float s : output)
                ASSERT_TRUE(s >= -1.0f && s <= 1.0f) << s;
        }
    }
}

TEST_P(ChannelRoutes, LoudInputExceedsUnitOnlyWithoutBw)
{
    std::vector<float> loud(256);
    for (std::size_t i = 0; i < loud.size(); ++i)
        loud[i] = (i / 16) % 2 ? 40.0f : -40.0f;
    const std::vector<float> output = runBlock(loud, driveGainFromDrive(1.0));
    const float peak = *std::max_element(output.begin(), output.end());
    if (GetParam().bw)
    {
        EXPECT_LE(peak, 1.0f);
    }
    else
    {
        EXPECT_GT(peak, 1.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    AllRoutes, ChannelRoutes,
    ::testing::Values(RouteCase{false, false, false, 512}, RouteCase{false, false, true, 512},
                      RouteCase{false, true, false, 512}, RouteCase{false, true, true, 512},
                      RouteCase{true, false, false, 512}, RouteCase{true, false, true, 512},
                      RouteCase{true, true, false, 512}, RouteCase{true, true, true, 512},
                      RouteCase{true, false, true, 1}, RouteCase{true, true, false, 1},
                      RouteCase{true, false, false, 100}, RouteCase{true, true, true, 100},
                      RouteCase{true, false, true, 1024}, RouteCase{true, true, false, 1024}),
    caseName);

// A NaN or infinite sample spoils the rest of its block on the HQ routes; the
// next block plays as through fresh filters.
TEST(ChannelRoutesNonFinite, NextBlockPlaysFromClearedFilters)
{
    const float inf = std::numeric_limits<float>::infinity();
    for (bool bw : {false, true})
    {
        for (float bad : {std::numeric_limits<float>::quiet_NaN(), inf, -inf})
        {
            OversamplingFilter up, down;
            std::vector<double> work(8 * 64);
            std::vector<float> block(64, 0.5f), output(64);
            block[10] = bad;
            processChannelRoute(true, bw, block.data(), output.data(), 64, 1.2, up, down, work);
            EXPECT_TRUE(std::isnan(output.back()));

            std::mt19937 random(3);
            std::uniform_real_distribution<float> sample(-1.0f, 1.0f);
            for (float& s : block)
                s = sample(random);
            processChannelRoute(true, bw, block.data(), output.data(), 64, 1.2, up, down, work);
            reference::ChannelFilters fresh;
            std::vector<float> expected(64);
            reference::processChannel(true, bw, block.data(), expected.data(), 64, 1.2, fresh);
            EXPECT_EQ(firstDifference<float>(output, expected), -1) << bad << (bw ? " BW" : "");
        }
    }
}

TEST(ChannelRoutesPublished, FullScaleThroughTheBaseRoute)
{
    const float input[] = {1.0f, -1.0f};
    float output[2];
    processBaseRoute(input, output, 2, driveGainFromDrive(0.5));
    EXPECT_EQ(output[0], 0.76040614f);
    EXPECT_EQ(output[1], -0.76040614f);
    processBaseRoute(input, output, 1, driveGainFromDrive(1.0));
    EXPECT_EQ(output[0], 0.92797315f);
}

TEST(ChannelRoutesWorkBuffer, TooSmallForOneSampleGivesSilenceAndLeavesFilters)
{
    OversamplingFilter up, down;
    double tooSmall[7];
    const std::vector<float> input(32, 0.5f);
    std::vector<float> output(32, 3.0f);
    processHqRoute(input.data(), output.data(), 32, 1.0, up, down, std::span<double>(tooSmall));
    EXPECT_EQ(output, std::vector<float>(32, 0.0f));
    processHqBwRoute(input.data(), output.data(), 32, 1.0, up, down, std::span<double>());
    EXPECT_EQ(output, std::vector<float>(32, 0.0f));

    // The filters are still fresh.
    std::vector<double> work(8 * 32);
    reference::ChannelFilters ref;
    std::vector<float> expected(32);
    reference::processChannel(true, false, input.data(), expected.data(), 32, 1.0, ref);
    processHqRoute(input.data(), output.data(), 32, 1.0, up, down, work);
    EXPECT_EQ(firstDifference<float>(output, expected), -1);
}

} // namespace
} // namespace ferrovane
