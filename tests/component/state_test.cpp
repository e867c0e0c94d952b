// The 20-byte component state through IComponent::getState and setState,
// with streams that misbehave as some hosts' do.
#include "effect_host.h"

#include "support/faulty_stream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace effecttest
{
namespace
{

using Hosting::FaultyStream;
using Hosting::MemoryStream;
using Hosting::StreamFaults;

const std::vector<uint8> kFreshState = {0x00, 0x00, 0x00, 0x3F, 0x00, 0x00, 0x80, 0x3F, 0, 0,
                                        0,    0,    0,    0,    0,    0,    0,    0,    0, 0};

std::vector<uint8> savedBytes(EffectHost& effect)
{
    IPtr<MemoryStream> stream = owned(new MemoryStream);
    EXPECT_EQ(effect.component->getState(stream), kResultOk);
    return stream->getData();
}

tresult restoreFrom(EffectHost& effect, StreamFaults faults, std::vector<uint8> bytes)
{
    IPtr<FaultyStream> stream = owned(new FaultyStream(faults, std::move(bytes)));
    return effect.component->setState(stream);
}

TEST(StateTest, FreshComponentSavesTwentyKnownBytes)
{
    EffectHost effect;
    EXPECT_EQ(savedBytes(effect), kFreshState);
}

TEST(StateTest, RoundTripRoundsToFloat)
{
    EffectHost effect;
    ASSERT_EQ(effect.restore(stateBytes(0.3f, 1.5f, 1, 0, 1)), kResultOk);
    EXPECT_EQ(savedBytes(effect), stateBytes(0.3f, 1.5f, 1, 0, 1));
    const SavedState s = effect.state();
    EXPECT_EQ(static_cast<double>(s.drive), 0.30000001192092896);
}

TEST(StateTest, RestoringTheFreshStateTurnsSwitchesOff)
{
    EffectHost effect;
    ASSERT_EQ(effect.restore(stateBytes(0.9f, 1.2f, 1, 1, 1)), kResultOk);
    ASSERT_EQ(effect.restore(kFreshState), kResultOk);
    EXPECT_EQ(savedBytes(effect), kFreshState);
}

TEST(StateTest, SwitchValuesAboveZeroAreOn)
{
    EffectHost effect;
    ASSERT_EQ(effect.restore(stateBytes(0.5f, 1.0f, 2, -1, 0x7FFFFFFF)), kResultOk);
    const SavedState s = effect.state();
    EXPECT_EQ(s.bypass, 1);
    EXPECT_EQ(s.hq, 0);
    EXPECT_EQ(s.bw, 1);
}

TEST(StateTest, ShortStreamThatFailsChangesNothing)
{
    EffectHost effect;
    const std::vector<uint8> before = stateBytes(0.25f, 0.8f, 1, 1, 0);
    ASSERT_EQ(effect.restore(before), kResultOk);

    std::vector<uint8> nineteen = stateBytes(0.75f, 1.25f, 0, 0, 1);
    nineteen.pop_back();
    EXPECT_EQ(effect.restore(nineteen), kResultFalse);
    EXPECT_EQ(restoreFrom(effect, {.readLimit = 8}, stateBytes(0.75f, 1.25f, 0, 0, 1)),
              kResultFalse);
    EXPECT_EQ(restoreFrom(effect, {.readLimit = 0, .failureResult = kInternalError}, before),
              kResultFalse);
    EXPECT_EQ(effect.restore({}), kResultFalse);
    EXPECT_EQ(effect.component->setState(nullptr), kInvalidArgument);
    EXPECT_EQ(savedBytes(effect), before);
}

TEST(StateTest, ReadsThatSucceedPastTheEndGiveZeros)
{
    EffectHost effect;
    ASSERT_EQ(effect.restore(stateBytes(0.5f, 1.0f, 1, 1, 1)), kResultOk);
    std::vector<uint8> eight = stateBytes(0.75f, 1.25f, 0, 0, 0);
    eight.resize(8);
    EXPECT_EQ(restoreFrom(effect, {.readsSucceedPastEnd = true}, eight), kResultOk);
    EXPECT_EQ(savedBytes(effect), stateBytes(0.75f, 1.25f, 0, 0, 0));

    // A value cut in the middle keeps the bytes that arrived.
    std::vector<uint8> ten = stateBytes(0.5f, 1.0f, 0x01010101, 0, 0);
    ten.resize(10);
    EXPECT_EQ(restoreFrom(effect, {.readsSucceedPastEnd = true}, ten), kResultOk);
    EXPECT_EQ(effect.state().bypass, 1);
}

TEST(StateTest, TrailingBytesAreIgnored)
{
    EffectHost effect;
    std::vector<uint8> bytes = stateBytes(0.6f, 1.1f, 0, 1, 0);
    for (uint8 b : {0xDE, 0xAD, 0xBE, 0xEF})
        bytes.push_back(b);
    IPtr<MemoryStream> stream = owned(new MemoryStream(bytes));
    ASSERT_EQ(effect.component->setState(stream), kResultOk);
    EXPECT_EQ(stream->getPosition(), 20);
    EXPECT_EQ(savedBytes(effect), stateBytes(0.6f, 1.1f, 0, 1, 0));
}

// The stored gain is used as it is, not derived again from Drive.
TEST(StateTest, MismatchedGainIsTakenUnchanged)
{
    EffectHost effect;
    ASSERT_EQ(effect.restore(stateBytes(0.5f, 2.0f, 0, 0, 0)), kResultOk);
    Hosting::ProcessBuffers buffers(1, 1, Hosting::BufferLayout::kSeparate);
    buffers.input(0)[0] = 0.5f;
    effect.process(buffers.data());
    EXPECT_EQ(buffers.output(0)[0], static_cast<float>(ferrovane::reference::softClip(1.0)));

    effect.changes.addChange(kDriveId, 0, 0.5);
    effect.process(buffers.data());
    EXPECT_EQ(buffers.output(0)[0], static_cast<float>(ferrovane::reference::softClip(0.5)));
}

// A Drive or gain that is not finite, or a gain beyond the stored bound in
// either direction, is refused with every value kept; gains up to the bound
// are taken as they stand.
TEST(StateTest, StatesOutsideThePlayableRangeAreRefused)
{
    constexpr float kInf = std::numeric_limits<float>::infinity();
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kMax = std::numeric_limits<float>::max();
    const float kJustAbove = std::nextafter(16.0f, kInf);
    const std::vector<uint8> before = stateBytes(0.25f, 0.8f, 1, 1, 0);
    const struct
    {
        float drive;
        float driveGain;
        bool taken;
    } cases[] = {{kNaN, 1.0f, false},       {kInf, 1.0f, false},        {-kInf, 1.0f, false},
                 {0.5f, kNaN, false},       {0.5f, kInf, false},        {0.5f, -kInf, false},
                 {0.5f, kJustAbove, false}, {0.5f, -kJustAbove, false}, {0.5f, kMax, false},
                 {0.5f, -kMax, false},      {0.5f, 16.0f, true},        {0.5f, -16.0f, true},
                 {0.5f, 2.0f, true},        {0.0f, 0.0f, true},         {0.5f, -0.0f, true},
                 {0.5f, 1e-45f, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.drive << " " << c.driveGain);
        EffectHost effect;
        ASSERT_EQ(effect.restore(before), kResultOk);
        const std::vector<uint8> state = stateBytes(c.drive, c.driveGain, 0, 0, 1);
        EXPECT_EQ(effect.restore(state), c.taken ? kResultOk : kResultFalse);
        EXPECT_EQ(savedBytes(effect), c.taken ? state : before);
    }
}

TEST(StateTest, RefusedWritesStillReportSuccess)
{
    EffectHost effect;
    IPtr<FaultyStream> stream = owned(new FaultyStream({.writeLimit = 6}));
    EXPECT_EQ(effect.component->getState(stream), kResultOk);
    EXPECT_EQ(stream->getData().size(), 6u);
    EXPECT_EQ(effect.component->getState(nullptr), kInvalidArgument);
}

} // namespace
} // namespace effecttest
