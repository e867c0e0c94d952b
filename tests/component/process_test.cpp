// Block processing through IAudioProcessor: every route bit for bit against
// the reference kernel, the parameter-queue rules, silence, bypass, and
// blocks that do not fit the announced shape.
#include "effect_host.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace effecttest
{
namespace
{

using Hosting::BufferLayout;
using Hosting::ProcessBuffers;

struct RouteCase
{
    bool hq;
    bool bw;
    int32 channels;
    BufferLayout layout;
};

class RouteTest : public ::testing::TestWithParam<RouteCase>
{
};

// Several blocks of changing length with a Drive change between them; the
// filters carry their state from block to block.
TEST_P(RouteTest, MatchesTheReferenceBitForBit)
{
    const RouteCase route = GetParam();
    EffectHost effect(512);
    ReferenceEffect model;
    ProcessBuffers buffers(route.channels, 512, route.layout);

    const struct
    {
        int32 length;
        double drive;
    } blocks[] = {{512, 0.8}, {37, 0.8}, {512, 0.1}, {1, 1.0}, {300, 0.5}};
    uint32 seed = 1;
    for (const auto& block : blocks)
    {
        for (const auto& [id, value] :
             {std::pair{kDriveId, block.drive}, std::pair{kHQId, route.hq ? 1.0 : 0.0},
              std::pair{kBWId, route.bw ? 1.0 : 0.0}})
        {
            effect.changes.addChange(id, 0, value);
            model.change(id, value);
        }
        const auto input = fillInputs(buffers, block.length, seed++);
        ASSERT_EQ(effect.process(buffers.data()), kResultOk);
        expectSameOutputs(buffers, model.process(input));
        EXPECT_EQ(buffers.data().outputs[0].silenceFlags, 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(AllRoutes, RouteTest,
                         ::testing::ValuesIn(
                             []
                             {
                                 std::vector<RouteCase> cases;
                                 for (bool hq : {false, true})
                                     for (bool bw : {false, true})
                                         for (int32 channels : {1, 2})
                                             for (BufferLayout layout :
                                                  {BufferLayout::kSeparate, BufferLayout::kInPlace})
                                                 cases.push_back({hq, bw, channels, layout});
                                 return cases;
                             }()));

// A host that breaks its announced block size still gets exactly the output
// of one long block.
TEST(ProcessTest, BlocksLongerThanAnnouncedAreProcessedWhole)
{
    for (bool bw : {false, true})
    {
        EffectHost effect(64);
        ReferenceEffect model;
        ProcessBuffers buffers(2, 1000, BufferLayout::kInPlace);
        for (const auto& [id, value] :
             {std::pair{kHQId, 1.0}, std::pair{kBWId, bw ? 1.0 : 0.0}, std::pair{kDriveId, 0.9}})
        {
            effect.changes.addChange(id, 0, value);
            model.change(id, value);
        }
        for (int32 length : {1000, 129, 64})
        {
            const auto input = fillInputs(buffers, length, static_cast<uint32>(length));
            ASSERT_EQ(effect.process(buffers.data()), kResultOk);
            expectSameOutputs(buffers, model.process(input));
        }
    }
}

TEST(ProcessTest, KnownOutputsOfTheBaseRoute)
{
    EffectHost effect;
    ProcessBuffers buffers(1, 2, BufferLayout::kSeparate);
    buffers.input(0)[0] = 1.0f;
    buffers.input(0)[1] = -1.0f;
    effect.process(buffers.data());
    EXPECT_EQ(buffers.output(0)[0], 0.76040614f);
    EXPECT_EQ(buffers.output(0)[1], -0.76040614f);

    effect.changes.addChange(kDriveId, 0, 1.0);
    effect.process(buffers.data());
    EXPECT_EQ(buffers.output(0)[0], 0.92797315f);
}

TEST(ProcessTest, QueueRules)
{
    EffectHost effect;
    ProcessBuffers buffers(1, 16, BufferLayout::kSeparate);

    // The last point of a queue counts, for switches and Drive alike.
    for (ParamID id : {kHQId, kDriveId})
    {
        int32 offset = 0;
        for (double value : {0.2, 0.9, 0.6})
            effect.changes.addChange(id, offset++, value);
    }
    effect.process(buffers.data());
    SavedState s = effect.state();
    EXPECT_EQ(s.hq, 1);
    EXPECT_EQ(s.drive, 0.6f);
    EXPECT_EQ(s.driveGain, static_cast<float>(ferrovane::reference::driveGain(0.6)));

    // Exactly 0.5 and NaN switch off; above 0.5 switches on.
    effect.changes.addChange(kBWId, 0, 0.51);
    effect.changes.addChange(kBypassId, 0, 1.0);
    effect.process(buffers.data());
    s = effect.state();
    EXPECT_EQ(s.bw, 1);
    EXPECT_EQ(s.bypass, 1);
    effect.changes.addChange(kBWId, 0, 0.5);
    effect.changes.addChange(kBypassId, 0, std::numeric_limits<double>::quiet_NaN());
    effect.process(buffers.data());
    s = effect.state();
    EXPECT_EQ(s.bw, 0);
    EXPECT_EQ(s.bypass, 0);

    // Unknown IDs, empty queues and points the host cannot deliver change nothing.
    effect.changes.addChange(1, 0, 0.0);
    effect.changes.addChange(5, 0, 1.0);
    effect.changes.addChange(kNoParamId, 0, 1.0);
    effect.changes.appendQueue(kDriveId);
    effect.changes.addChange(kHQId, 0, 0.0);
    effect.changes.getQueue(effect.changes.getParameterCount() - 1)
        ->setGetPointFailure(kResultFalse);
    effect.process(buffers.data());
    s = effect.state();
    EXPECT_EQ(s.drive, 0.6f);
    EXPECT_EQ(s.hq, 1);

    // Of two queues for one ID, the later one wins.
    int32 index = 0;
    effect.changes.appendQueue(kDriveId)->addPoint(0, 0.9, index);
    effect.changes.appendQueue(kDriveId)->addPoint(0, 0.25, index);
    effect.process(buffers.data());
    EXPECT_EQ(effect.state().drive, 0.25f);
}

// A Drive point outside 0..1 would give an infinite gain, and NaN a NaN one,
// turning even the clamped output into NaN: NaN is ignored and the rest is
// held to 0..1, as the controller's parameter holds it.
TEST(ProcessTest, DriveOutsideItsRangeKeepsTheClampedOutputFinite)
{
    constexpr double kInf = std::numeric_limits<double>::infinity();
    const struct
    {
        double point;
        float drive;
    } cases[] = {{std::numeric_limits<double>::quiet_NaN(), 0.75f},
                 {kInf, 1.0f},
                 {1e6, 1.0f},
                 {-1e6, 0.0f},
                 {-kInf, 0.0f}};
    for (bool hq : {false, true})
        for (const auto& c : cases)
        {
            EffectHost effect;
            ProcessBuffers buffers(1, 4, BufferLayout::kSeparate);
            const float input[] = {0.0f, 1.0f, -3.0f, 1e30f};
            std::copy(std::begin(input), std::end(input), buffers.input(0));
            effect.changes.addChange(kDriveId, 0, 0.75);
            effect.changes.addChange(kBWId, 0, 1.0);
            effect.changes.addChange(kHQId, 0, hq ? 1.0 : 0.0);
            effect.process(buffers.data());
            effect.changes.addChange(kDriveId, 0, c.point);
            effect.process(buffers.data());
            const SavedState s = effect.state();
            EXPECT_EQ(s.drive, c.drive) << c.point;
            EXPECT_EQ(s.driveGain, static_cast<float>(ferrovane::reference::driveGain(c.drive)))
                << c.point;
            for (int32 k = 0; k < 4; ++k)
                EXPECT_TRUE(std::isfinite(buffers.output(0)[k])) << c.point << " hq " << hq;
        }
}

TEST(ProcessTest, ParameterChangesApplyWithoutBuses)
{
    EffectHost effect;
    ProcessBuffers buffers(2, 8, BufferLayout::kSeparate);
    std::fill(buffers.output(0), buffers.output(0) + 8, 7.0f);
    buffers.data().outputs[0].silenceFlags = 3;
    buffers.data().numInputs = 0;
    effect.changes.addChange(kDriveId, 0, 0.75);
    EXPECT_EQ(effect.process(buffers.data()), kResultOk);
    EXPECT_EQ(effect.state().drive, 0.75f);
    EXPECT_EQ(effect.state().driveGain, static_cast<float>(ferrovane::reference::driveGain(0.75)));
    EXPECT_EQ(buffers.output(0)[0], 7.0f);
    EXPECT_EQ(buffers.data().outputs[0].silenceFlags, 3u);

    buffers.data().numInputs = 1;
    buffers.data().numOutputs = 0;
    effect.changes.addChange(kHQId, 0, 1.0);
    EXPECT_EQ(effect.process(buffers.data()), kResultOk);
    EXPECT_EQ(effect.state().hq, 1);
    EXPECT_EQ(buffers.output(0)[0], 7.0f);
}

// Silent and bypassed blocks do not advance the filters, and HQ switched
// off and on again resumes from the frozen filter state.
TEST(ProcessTest, SilenceBypassAndBaseRouteLeaveTheFiltersFrozen)
{
    for (BufferLayout layout : {BufferLayout::kSeparate, BufferLayout::kInPlace})
    {
        EffectHost effect(256);
        ReferenceEffect model;
        ProcessBuffers buffers(2, 256, layout);
        effect.changes.addChange(kHQId, 0, 1.0);
        model.change(kHQId, 1.0);

        auto input = fillInputs(buffers, 256, 10);
        effect.process(buffers.data());
        expectSameOutputs(buffers, model.process(input));

        // Silence: only channel 1 flagged, yet the whole block counts as silent.
        input = fillInputs(buffers, 256, 11);
        if (layout == BufferLayout::kSeparate)
            std::fill(buffers.output(0), buffers.output(0) + 256, 7.0f);
        buffers.data().inputs[0].silenceFlags = 2;
        effect.process(buffers.data());
        EXPECT_EQ(buffers.data().outputs[0].silenceFlags, 2u);
        for (int32 c = 0; c < 2; ++c)
            EXPECT_EQ(buffers.output(c)[100],
                      layout == BufferLayout::kInPlace ? input[c][100] : 0.0f);
        buffers.data().inputs[0].silenceFlags = 0;

        // Bypass copies bit for bit and clears the output flags.
        effect.changes.addChange(kBypassId, 0, 1.0);
        input = fillInputs(buffers, 256, 12);
        buffers.data().outputs[0].silenceFlags = 3;
        effect.process(buffers.data());
        EXPECT_EQ(buffers.data().outputs[0].silenceFlags, 0u);
        expectSameOutputs(buffers, input);
        effect.changes.addChange(kBypassId, 0, 0.0);

        // HQ off for a block, then on again.
        effect.changes.addChange(kHQId, 0, 0.0);
        model.change(kHQId, 0.0);
        input = fillInputs(buffers, 256, 13);
        effect.process(buffers.data());
        expectSameOutputs(buffers, model.process(input));

        effect.changes.addChange(kHQId, 0, 1.0);
        model.change(kHQId, 1.0);
        input = fillInputs(buffers, 256, 14);
        effect.process(buffers.data());
        expectSameOutputs(buffers, model.process(input));
    }
}

// A host whose upstream plug-in failed hands over one NaN: HQ contains it as
// the reference does, on that block and the next.
TEST(ProcessTest, HqContainsANanSample)
{
    EffectHost effect(256);
    ReferenceEffect model;
    ProcessBuffers buffers(2, 256, BufferLayout::kSeparate);
    effect.changes.addChange(kHQId, 0, 1.0);
    model.change(kHQId, 1.0);

    auto input = fillInputs(buffers, 256, 20);
    buffers.input(0)[50] = std::numeric_limits<float>::quiet_NaN();
    input[0][50] = buffers.input(0)[50];
    effect.process(buffers.data());
    expectSameOutputs(buffers, model.process(input));

    input = fillInputs(buffers, 256, 21);
    effect.process(buffers.data());
    expectSameOutputs(buffers, model.process(input));
}

TEST(ProcessTest, EmptyBlockWritesNothing)
{
    EffectHost effect;
    ProcessBuffers buffers(2, 4, BufferLayout::kSeparate);
    std::fill(buffers.output(0), buffers.output(0) + 4, 7.0f);
    effect.changes.addChange(kHQId, 0, 1.0);
    for (int32 n : {0, -5})
    {
        buffers.data().numSamples = n;
        EXPECT_EQ(effect.process(buffers.data()), kResultOk);
        EXPECT_EQ(buffers.output(0)[0], 7.0f);
    }
}

// A bus shape the component never agrees to, built by hand: channel
// pointer arrays exactly as long as each bus says, so that any access past
// them shows under a memory checker.
struct HandMadeBlock
{
    HandMadeBlock(int32 inChannels, int32 outChannels, int32 length)
        : inStorage(static_cast<std::size_t>(inChannels))
        , outStorage(static_cast<std::size_t>(outChannels))
    {
        for (int32 c = 0; c < inChannels; ++c)
        {
            inStorage[static_cast<std::size_t>(c)] =
                ferrovane::reference::testSignal(static_cast<uint32>(c) + 40, 0, length);
            inPointers.push_back(inStorage[static_cast<std::size_t>(c)].data());
        }
        for (auto& channel : outStorage)
        {
            channel.assign(static_cast<std::size_t>(length), 7.0f);
            outPointers.push_back(channel.data());
        }
        in.numChannels = inChannels;
        in.channelBuffers32 = inPointers.data();
        out.numChannels = outChannels;
        out.channelBuffers32 = outPointers.data();
        data.numSamples = length;
        data.numInputs = 1;
        data.numOutputs = 1;
        data.inputs = &in;
        data.outputs = &out;
    }

    bool isSilent(int32 c) const
    {
        for (float s : outStorage[static_cast<std::size_t>(c)])
            if (s != 0.0f)
                return false;
        return true;
    }

    std::vector<std::vector<float>> inStorage;
    std::vector<std::vector<float>> outStorage;
    std::vector<float*> inPointers;
    std::vector<float*> outPointers;
    AudioBusBuffers in;
    AudioBusBuffers out;
    ProcessData data;
};

class UnsafeShapeTest : public ::testing::TestWithParam<bool>
{
};

TEST_P(UnsafeShapeTest, OnlyChannelsBothSidesHaveAreProcessed)
{
    const bool hq = GetParam();
    const int32 n = 64;

    // Three channels in and out: two processed, the third left silent.
    {
        EffectHost effect;
        ReferenceEffect model;
        effect.changes.addChange(kHQId, 0, hq ? 1.0 : 0.0);
        model.change(kHQId, hq ? 1.0 : 0.0);
        HandMadeBlock block(3, 3, n);
        ASSERT_EQ(effect.process(block.data), kResultOk);
        const auto expected = model.process({block.inStorage[0], block.inStorage[1]});
        EXPECT_EQ(block.outStorage[0], expected[0]);
        EXPECT_EQ(block.outStorage[1], expected[1]);
        EXPECT_TRUE(block.isSilent(2));
    }
    // Fewer output channels than input channels, and the other way round.
    for (const auto& [ins, outs] : {std::pair{2, 1}, std::pair{1, 2}, std::pair{5, 0}})
    {
        EffectHost effect;
        effect.changes.addChange(kHQId, 0, hq ? 1.0 : 0.0);
        HandMadeBlock block(ins, outs, n);
        ASSERT_EQ(effect.process(block.data), kResultOk);
        for (int32 c = 1; c < outs; ++c)
            EXPECT_TRUE(block.isSilent(c));
    }
    // Missing channel pointers and pointer arrays.
    {
        EffectHost effect;
        effect.changes.addChange(kHQId, 0, hq ? 1.0 : 0.0);
        HandMadeBlock block(2, 2, n);
        block.inPointers[0] = nullptr;
        block.outPointers[1] = nullptr;
        ASSERT_EQ(effect.process(block.data), kResultOk);
        EXPECT_TRUE(block.isSilent(0));

        HandMadeBlock noInputs(2, 2, n);
        noInputs.in.channelBuffers32 = nullptr;
        ASSERT_EQ(effect.process(noInputs.data), kResultOk);
        EXPECT_TRUE(noInputs.isSilent(0) && noInputs.isSilent(1));

        HandMadeBlock noOutputs(2, 2, n);
        noOutputs.out.channelBuffers32 = nullptr;
        EXPECT_EQ(effect.process(noOutputs.data), kResultOk);
        noOutputs.data.inputs = nullptr;
        EXPECT_EQ(effect.process(noOutputs.data), kResultOk);
    }
    // Silence and bypass on a shape like that.
    for (ParamID route : {kBypassId, kNoParamId})
    {
        EffectHost effect;
        effect.changes.addChange(route, 0, 1.0);
        HandMadeBlock block(1, 3, n);
        block.in.silenceFlags = route == kNoParamId ? 1 : 0;
        ASSERT_EQ(effect.process(block.data), kResultOk);
        EXPECT_TRUE(block.isSilent(1) && block.isSilent(2));
    }
}

// Channel 1 has no input, and its output is channel 0's input: channel 0
// still plays what the host put there, before channel 1 leaves its zeros.
TEST_P(UnsafeShapeTest, ChannelsArePlayedOneAfterTheOther)
{
    const bool hq = GetParam();
    EffectHost effect;
    ReferenceEffect model;
    effect.changes.addChange(kHQId, 0, hq ? 1.0 : 0.0);
    model.change(kHQId, hq ? 1.0 : 0.0);
    HandMadeBlock block(2, 2, 64);
    const std::vector<float> input = block.inStorage[0];
    block.inPointers[1] = nullptr;
    block.outPointers[1] = block.inPointers[0];
    ASSERT_EQ(effect.process(block.data), kResultOk);
    EXPECT_EQ(block.outStorage[0], model.process({input})[0]);
    EXPECT_EQ(block.inStorage[0], std::vector<float>(64, 0.0f));
}

INSTANTIATE_TEST_SUITE_P(BaseAndHq, UnsafeShapeTest, ::testing::Bool());

} // namespace
} // namespace effecttest
