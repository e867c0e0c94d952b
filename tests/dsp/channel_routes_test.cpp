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
// channels: what each gave for the last block. Without the reference (where
// its slow pace would dominate a test) only the production routes run.
class TwoForms
{
public:
    explicit TwoForms(RouteCase route, bool withReference = true)
        : route(route)
        , withReference(withReference)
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
        for (std::size_t c = 0; withReference && c < input.size(); ++c)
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
            if (withReference)
            {
                EXPECT_EQ(firstDifference<float>(got[c], expected[c]), -1)
                    << "channel " << c << ", block of " << n;
            }
            if (!route.inPlace)
            {
                EXPECT_EQ(firstDifference<float>(buffers[c], input[c]), -1)
                    << "the input buffer was written";
            }
        }
        return got;
    }

private:
    RouteCase route;
    bool withReference;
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

// Runs of short blocks, as LV2 hosts and lv2apply send them: every length
// up to two steady groups past the edges, each run from one frame on, the
// level jumping between silence, the guard offset's reach and beyond full
// scale at every block, so that the edges and the one-frame path hand their
// state on to each other in every combination.
TEST_P(ChannelRoutes, ShortBlocksWithLevelChangesMatchTheReference)
{
    TwoForms forms(route());
    std::mt19937 random(21);
    const float levels[] = {1.0f, 0.0f, 1e-30f, 40.0f, 1e-3f, 0.0f, 4.0f};
    int block = 0;
    for (int longest = 1; longest <= 12; ++longest)
    {
        for (int n = 1; n <= longest; ++n, ++block)
            forms.run(randomSignal(random, route().channels, n, levels[block % 7]),
                      driveGainFromDrive(0.1 * (block % 11)));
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

// A NaN or infinite input sample spoils no other sample: the HQ routes play
// what a 0 there gives, bit for bit, through this block and the next; the base
// routes give NaN at that sample alone. Bad samples at the first, middle and
// last sample of a block, on both channels, at block lengths from 1 to 65536.
TEST_P(EachInstructionSet, NonFiniteSampleSpoilsNoOtherSample)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    std::mt19937 random(9);
    for (const RouteCase& route : allRoutes())
    {
        for (int n : {1, 512, 65536})
        {
            SCOPED_TRACE(::testing::Message()
                         << "HQ " << route.hq << " BW " << route.bw << " channels "
                         << route.channels << " in place " << route.inPlace << " block of " << n);
            const std::size_t last = static_cast<std::size_t>(route.channels - 1);
            const std::size_t middle = static_cast<std::size_t>(n / 2);
            const std::size_t end = static_cast<std::size_t>(n - 1);
            Signal withZeros = randomSignal(random, route.channels, n, 1.0f);
            withZeros[0][middle] = 0.0f;
            withZeros[last][end] = 0.0f;
            withZeros[0][0] = 0.0f;
            Signal bad = withZeros;
            bad[0][middle] = nan;
            bad[last][end] = inf;
            bad[0][0] = -inf;

            TwoForms spoilt(route, n <= 512);
            TwoForms clean(route, n <= 512);
            const Signal got = spoilt.run(bad, 1.2, true);
            const Signal expected = clean.run(withZeros, 1.2);
            for (std::size_t c = 0; c < got.size(); ++c)
            {
                for (std::size_t i = 0; i < got[c].size(); ++i)
                {
                    const bool isBad = !std::isfinite(bad[c][i]);
                    if (route.hq || !isBad)
                        ASSERT_TRUE(reference::sameBits(got[c][i], expected[c][i]))
                            << c << " " << i;
                    else
                        ASSERT_TRUE(std::isnan(got[c][i])) << c << " " << i;
                }
            }
            const Signal next = randomSignal(random, route.channels, 64, 1.0f);
            const Signal after = spoilt.run(next, 1.2);
            const Signal afterClean = clean.run(next, 1.2);
            for (std::size_t c = 0; c < after.size(); ++c)
                EXPECT_EQ(firstDifference<float>(after[c], afterClean[c]), -1) << c;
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
        processRoute(true, false, channels, 200, 1.1);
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
    const RouteChannel channel[] = {{input, output, nullptr}};
    processRoute(false, false, channel, 2, driveGainFromDrive(0.5));
    EXPECT_EQ(output[0], 0.76040614f);
    EXPECT_EQ(output[1], -0.76040614f);
    processRoute(false, false, channel, 1, driveGainFromDrive(1.0));
    EXPECT_EQ(output[0], 0.92797315f);
}

} // namespace
} // namespace ferrovane
