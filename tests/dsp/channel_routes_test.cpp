#include "dsp/channel_routes.h"
#include "dsp/drive_gain.h"
#include "dsp/instruction_set.h"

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
using Signal = std::vector<std::vector<float>>; // per channel

struct RouteCase
{
    bool hq;
    bool bw;
    int channels;
    bool inPlace;
};

// Tests that run once on each instruction set: use() in SetUp skips the ones
// that this processor or build lacks; the module's own choice comes back after.
class InstructionSetTest : public ::testing::Test
{
protected:
    void use(InstructionSet set)
    {
        if (!useInstructionSet(set))
            GTEST_SKIP() << instructionSetName(set) << " is not available on this processor";
    }
    void TearDown() override { useInstructionSet(loaded); }

    const InstructionSet loaded = activeInstructionSet();
};

// The production routes and the reference, block by block, on the same
// channels: what each gave for the last block.
class TwoForms
{
public:
    TwoForms(RouteCase route)
        : route(route)
        , filters(static_cast<std::size_t>(route.channels))
        , ref(static_cast<std::size_t>(route.channels))
    {
    }

    // One block: returns the production output, after checking it against
    // the reference bit for bit and that a separate input stayed untouched.
    // Where a NaN came in, which NaN comes out is left open.
    Signal run(const Signal& input, double driveGain, bool anyNan = false)
    {
        const int n = static_cast<int>(input[0].size());
        Signal expected = input;
        for (std::size_t c = 0; c < input.size(); ++c)
            reference::processChannel(route.hq, route.bw, input[c].data(), expected[c].data(), n,
                                      driveGain, ref[c]);

        Signal buffers = input;
        Signal separate(input.size(), std::vector<float>(input[0].size(), -7.0f));
        std::vector<RouteChannel> channels;
        for (std::size_t c = 0; c < input.size(); ++c)
            channels.push_back({buffers[c].data(),
                                route.inPlace ? buffers[c].data() : separate[c].data(),
                                &filters[c]});
        processRoute(route.hq, route.bw, channels, n, driveGain);

        Signal& got = route.inPlace ? buffers : separate;
        for (std::size_t c = 0; c < input.size(); ++c)
        {
            for (std::size_t i = 0; anyNan && i < got[c].size(); ++i)
                if (std::isnan(got[c][i]) && std::isnan(expected[c][i]))
                    got[c][i] = expected[c][i];
            EXPECT_EQ(firstDifference<float>(got[c], expected[c]), -1)
                << "channel " << c << ", block of " << n;
            if (!route.inPlace)
            {
                EXPECT_EQ(firstDifference<float>(buffers[c], input[c]), -1)
                    << "the input buffer was written";
            }
        }
        return got;
    }

    // Both forms forget a non-finite block's filter state.
    void clearFilters(std::size_t channel)
    {
        filters[channel] = {};
        ref[channel] = {};
    }

private:
    RouteCase route;
    std::vector<ChannelFilters> filters;
    std::vector<reference::ChannelFilters> ref;
};

Signal randomSignal(std::mt19937& random, int channels, int n, float level)
{
    std::uniform_real_distribution<float> sample(-1.0f, 1.0f);
    Signal signal(static_cast<std::size_t>(channels), std::vector<float>(n));
    for (auto& channel : signal)
        for (float& s : channel)
            s = level * sample(random);
    return signal;
}

class ChannelRoutes : public InstructionSetTest,
                      public ::testing::WithParamInterface<std::tuple<InstructionSet, RouteCase>>
{
protected:
    void SetUp() override { use(std::get<0>(GetParam())); }
    RouteCase route() const { return std::get<1>(GetParam()); }
};

// A long signal cut into blocks of every kind of length (empty, shorter than
// the wavefront, around one steady group, long), at levels from far below
// the guard offset's reach to far beyond full scale, with the drive changing
// from block to block; the filters carry their state throughout.
TEST_P(ChannelRoutes, MatchTheReferenceBitForBitOverALongSignal)
{
    TwoForms forms(route());
    std::mt19937 random(5);
    std::uniform_int_distribution<int> anyLength(0, 1500);
    std::uniform_real_distribution<double> anyDrive(0.0, 1.0);
    const float levels[] = {1.0f, 4.0f, 0.01f, 1e-30f, 40.0f, 1e-38f, 1.0f};
    const int shortLengths[] = {0, 1, 2, 3, 4, 5, 7};
    for (int block = 0; block < 40; ++block)
    {
        const int n = block % 3 == 0 ? shortLengths[block / 3 % 7] : anyLength(random);
        Signal input = randomSignal(random, route().channels, n, levels[block % 7]);
        if (n > 0) // a full-scale peak somewhere in every block
            input[0][static_cast<std::size_t>(n / 2)] = block % 2 ? 1.0f : -1.0f;
        const Signal output = forms.run(input, driveGainFromDrive(anyDrive(random)));
        if (route().bw)
        {
            for (const auto& channel : output)
                for (float s : channel)
                    ASSERT_TRUE(s >= -1.0f && s <= 1.0f) << s;
        }
    }
}

TEST_P(ChannelRoutes, LoudInputExceedsUnitOnlyWithoutBw)
{
    TwoForms forms(route());
    Signal loud(static_cast<std::size_t>(route().channels), std::vector<float>(256));
    for (auto& channel : loud)
        for (std::size_t i = 0; i < channel.size(); ++i)
            channel[i] = (i / 16) % 2 ? 40.0f : -40.0f;
    const Signal output = forms.run(loud, driveGainFromDrive(1.0));
    const float peak = *std::max_element(output[0].begin(), output[0].end());
    if (route().bw)
    {
        EXPECT_LE(peak, 1.0f);
    }
    else
    {
        EXPECT_GT(peak, 1.0f);
    }
}

std::vector<RouteCase> allRoutes()
{
    std::vector<RouteCase> cases;
    for (bool hq : {false, true})
        for (bool bw : {false, true})
            for (int channels : {1, 2})
                for (bool inPlace : {false, true})
                    cases.push_back({hq, bw, channels, inPlace});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(AllRoutes, ChannelRoutes,
                         ::testing::Combine(::testing::ValuesIn(kInstructionSets),
                                            ::testing::ValuesIn(allRoutes())),
                         [](const auto& info)
                         {
                             const RouteCase& c = std::get<1>(info.param);
                             std::string set = instructionSetName(std::get<0>(info.param));
                             set.erase(std::remove(set.begin(), set.end(), '-'), set.end());
                             return set + (c.hq ? "HQ" : "Base") + (c.bw ? "BW" : "") +
                                    (c.channels == 1 ? "Mono" : "Stereo") +
                                    (c.inPlace ? "InPlace" : "Separate");
                         });

class EachInstructionSet : public InstructionSetTest,
                           public ::testing::WithParamInterface<InstructionSet>
{
protected:
    void SetUp() override { use(GetParam()); }
};

// On the HQ routes a NaN or infinite sample spoils the rest of its block on
// its own channel only; the next block plays as through fresh filters.
TEST_P(EachInstructionSet, NonFiniteSampleIsForgottenAfterItsBlock)
{
    const float inf = std::numeric_limits<float>::infinity();
    std::mt19937 random(9);
    for (const RouteCase& route : allRoutes())
    {
        if (!route.hq)
            continue;
        for (float bad : {std::numeric_limits<float>::quiet_NaN(), inf, -inf})
        {
            SCOPED_TRACE(::testing::Message() << bad << " BW " << route.bw << " channels "
                                              << route.channels << " in place " << route.inPlace);
            TwoForms forms(route);
            Signal input = randomSignal(random, route.channels, 300, 1.0f);
            forms.run(input, 1.2);
            input[0][10] = bad;
            const Signal spoilt = forms.run(input, 1.2, true);
            EXPECT_TRUE(std::isnan(spoilt[0].back()));
            forms.clearFilters(0);
            forms.run(randomSignal(random, route.channels, 300, 1.0f), 1.2);
        }
    }
}

// A host that hands one channel's output buffer in as the other channel's
// input gets what channels processed one after the other give.
TEST_P(EachInstructionSet, CrossedBuffersRunOneChannelAfterTheOther)
{
    for (bool secondReadsFirst : {true, false})
    {
        std::mt19937 random(13);
        const Signal input = randomSignal(random, 3, 200, 1.0f);
        Signal expected = input;
        reference::ChannelFilters ref[2];
        Signal buffers = input;
        std::vector<RouteChannel> channels(2);
        ChannelFilters filters[2];
        if (secondReadsFirst)
        {
            // 0 -> 1, 1 -> 2: channel 1 reads what channel 0 wrote.
            reference::processChannel(true, false, &expected[0][0], &expected[1][0], 200, 1.1,
                                      ref[0]);
            reference::processChannel(true, false, &expected[1][0], &expected[2][0], 200, 1.1,
                                      ref[1]);
            channels = {{&buffers[0][0], &buffers[1][0], &filters[0]},
                        {&buffers[1][0], &buffers[2][0], &filters[1]}};
        }
        else
        {
            // 1 -> 2, 0 -> 1: channel 1 writes where channel 0 reads.
            reference::processChannel(true, false, &expected[1][0], &expected[2][0], 200, 1.1,
                                      ref[0]);
            reference::processChannel(true, false, &expected[0][0], &expected[1][0], 200, 1.1,
                                      ref[1]);
            channels = {{&buffers[1][0], &buffers[2][0], &filters[0]},
                        {&buffers[0][0], &buffers[1][0], &filters[1]}};
        }
        processHqRoute(channels, 200, 1.1);
        for (std::size_t c = 1; c < 3; ++c)
            EXPECT_EQ(firstDifference<float>(buffers[c], expected[c]), -1) << c;
    }
}

INSTANTIATE_TEST_SUITE_P(EachSet, EachInstructionSet, ::testing::ValuesIn(kInstructionSets),
                         [](const auto& info)
                         {
                             std::string set = instructionSetName(info.param);
                             set.erase(std::remove(set.begin(), set.end(), '-'), set.end());
                             return set;
                         });

TEST(InstructionSets, TheModuleStartsOnTheWidestAvailable)
{
    InstructionSet widest = InstructionSet::Sse2;
    for (InstructionSet set : kInstructionSets)
        if (instructionSetAvailable(set))
            widest = set;
    EXPECT_EQ(activeInstructionSet(), widest);
    EXPECT_TRUE(instructionSetAvailable(InstructionSet::Sse2));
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

} // namespace
} // namespace ferrovane
