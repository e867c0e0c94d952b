// The component state mirrored into the parameters, and the controller's own
// 257-byte state.
#include "controller_fixture.h"

#include "component/component_state.h"
#include "hosting/memorystream.h"
#include "parameter_ids.h"
#include "support/faulty_stream.h"

#include <cstring>
#include <limits>
#include <vector>

namespace Steinberg::Vst
{
namespace
{

using Hosting::FaultyStream;
using Hosting::MemoryStream;
using Hosting::StreamFaults;

std::vector<uint8> componentState(float drive, float gain, int32 bypass, int32 hq, int32 bw)
{
    const ferrovane::ComponentStateBytes bytes =
        ferrovane::encodeComponentState({drive, gain, bypass, hq, bw});
    return {bytes.begin(), bytes.end()};
}

// The controller state with byteOrder and the text's units in that order.
std::vector<uint8> controllerState(uint8 byteOrder, const std::u16string& text)
{
    std::vector<uint8> bytes{byteOrder};
    for (int32 i = 0; i < 128; ++i)
    {
        const char16 unit =
            i < static_cast<int32>(text.size()) ? text[static_cast<size_t>(i)] : u'\0';
        const uint8 low = static_cast<uint8>(unit & 0xFF), high = static_cast<uint8>(unit >> 8);
        bytes.push_back(byteOrder == 0 ? low : high);
        bytes.push_back(byteOrder == 0 ? high : low);
    }
    return bytes;
}

class ControllerStateTest : public ControllerTest
{
protected:
    struct Values
    {
        ParamValue drive, bypass, hq, bw;
    };
    Values values()
    {
        return {controller->getParamNormalized(kDriveId), controller->getParamNormalized(kBypassId),
                controller->getParamNormalized(kHQId), controller->getParamNormalized(kBWId)};
    }
    void set(const Values& v)
    {
        controller->setParamNormalized(kDriveId, v.drive);
        controller->setParamNormalized(kBypassId, v.bypass);
        controller->setParamNormalized(kHQId, v.hq);
        controller->setParamNormalized(kBWId, v.bw);
    }
    void expectValues(const Values& v)
    {
        const Values now = values();
        EXPECT_EQ(now.drive, v.drive);
        EXPECT_EQ(now.bypass, v.bypass);
        EXPECT_EQ(now.hq, v.hq);
        EXPECT_EQ(now.bw, v.bw);
    }
    std::vector<uint8> savedState()
    {
        IPtr<MemoryStream> stream = owned(new MemoryStream);
        EXPECT_EQ(controller->getState(stream), kResultOk);
        return stream->getData();
    }
};

TEST_F(ControllerStateTest, FullComponentStateSetsAllFour)
{
    set({0.9, 1.0, 0.0, 0.0});
    IPtr<MemoryStream> stream = owned(new MemoryStream(componentState(0.25f, 3.5f, 0, 1, 5)));
    EXPECT_EQ(controller->setComponentState(stream), kResultOk);
    expectValues({0.25, 0.0, 1.0, 1.0});
    EXPECT_EQ(stream->getPosition(), 20);

    // The state of a fresh component.
    stream = owned(new MemoryStream(componentState(0.5f, 1.0f, 0, 0, 0)));
    EXPECT_EQ(controller->setComponentState(stream), kResultOk);
    expectValues({0.5, 0.0, 0.0, 0.0});
}

TEST_F(ControllerStateTest, ReadsFromTheStreamsCurrentPosition)
{
    std::vector<uint8> bytes = {0xEE, 0xEE, 0xEE};
    const std::vector<uint8> state = componentState(0.75f, 1.0f, 1, 0, 1);
    bytes.insert(bytes.end(), state.begin(), state.end());
    IPtr<MemoryStream> stream = owned(new MemoryStream(bytes));
    ASSERT_EQ(stream->seek(3, IBStream::kIBSeekSet, nullptr), kResultOk);
    EXPECT_EQ(controller->setComponentState(stream), kResultOk);
    expectValues({0.75, 1.0, 0.0, 1.0});
}

TEST_F(ControllerStateTest, SwitchesAreOnOnlyForValuesAboveZero)
{
    IPtr<MemoryStream> stream = owned(
        new MemoryStream(componentState(0.5f, 1.0f, -1, std::numeric_limits<int32>::min(), 2)));
    set({0.1, 1.0, 1.0, 0.0});
    EXPECT_EQ(controller->setComponentState(stream), kResultOk);
    expectValues({0.5, 0.0, 0.0, 1.0});
}

TEST_F(ControllerStateTest, DriveOutsideTheUnitRangeIsClamped)
{
    const float cases[][2] = {{1.5f, 1.0f}, {-0.25f, 0.0f}};
    for (const auto& c : cases)
    {
        IPtr<MemoryStream> stream = owned(new MemoryStream(componentState(c[0], 1.0f, 0, 0, 0)));
        EXPECT_EQ(controller->setComponentState(stream), kResultOk);
        EXPECT_EQ(controller->getParamNormalized(kDriveId), c[1]);
    }
}

// The component refuses a state whose Drive is not a number, so the
// controller must not show one either: every value is kept.
TEST_F(ControllerStateTest, NonFiniteDriveIsRefusedAndChangesNothing)
{
    constexpr float kInf = std::numeric_limits<float>::infinity();
    for (const float drive : {kInf, -kInf, std::numeric_limits<float>::quiet_NaN()})
    {
        set({0.3, 1.0, 0.0, 1.0});
        IPtr<MemoryStream> stream = owned(new MemoryStream(componentState(drive, 1.0f, 0, 1, 0)));
        EXPECT_EQ(controller->setComponentState(stream), kResultFalse) << drive;
        expectValues({0.3, 1.0, 0.0, 1.0});
    }
}

TEST_F(ControllerStateTest, ShortAndFailingComponentStreams)
{
    const Values before{0.9, 1.0, 1.0, 1.0};
    const std::vector<uint8> full = componentState(0.25f, 1.0f, 0, 0, 0);
    const struct
    {
        const char* what;
        std::size_t size;
        int64 readLimit;
        tresult result;
        Values after;
    } cases[] = {
        {"only Drive arrives; every later read fails and is skipped",
         8,
         StreamFaults::kNoLimit,
         kResultOk,
         {0.25, 1.0, 1.0, 1.0}},
        {"the reads after the first fail outright", 20, 4, kResultOk, {0.25, 1.0, 1.0, 1.0}},
        {"Bypass arrives, HQ and BW do not", 20, 12, kResultOk, {0.25, 0.0, 1.0, 1.0}},
        {"the first read fails: nothing changes", 20, 0, kResultFalse, before},
        {"an empty stream", 0, StreamFaults::kNoLimit, kResultFalse, before},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        set(before);
        StreamFaults faults;
        faults.readLimit = c.readLimit;
        IPtr<FaultyStream> stream = owned(
            new FaultyStream(faults, {full.begin(), full.begin() + static_cast<long>(c.size)}));
        EXPECT_EQ(controller->setComponentState(stream), c.result);
        expectValues(c.after);
    }

    EXPECT_EQ(controller->setComponentState(nullptr), kResultOk);
    expectValues(before);
}

TEST_F(ControllerStateTest, ReadsThatClaimSuccessPastTheEndGiveZeros)
{
    // Some hosts' streams report success for a read at the end: the values
    // that are not delivered stay at 0, as the component reads them too.
    set({0.9, 1.0, 1.0, 1.0});
    StreamFaults lenient;
    lenient.readsSucceedPastEnd = true;
    const std::vector<uint8> full = componentState(0.25f, 1.0f, 1, 1, 1);
    IPtr<FaultyStream> stream = owned(new FaultyStream(lenient, {full.begin(), full.begin() + 12}));
    EXPECT_EQ(controller->setComponentState(stream), kResultOk);
    expectValues({0.25, 1.0, 0.0, 0.0});
}

TEST_F(ControllerStateTest, StateAfterInitializeIsTheGreetingIn257Bytes)
{
    const std::vector<uint8> expected = controllerState(0, u"Hello World!");
    ASSERT_EQ(expected.size(), 257u);
    const std::vector<uint8> saved = savedState();
    EXPECT_EQ(saved, expected);
    const std::vector<uint8> head = {0x00, 'H', 0,   'e', 0,   'l', 0,   'l', 0,   'o', 0,   ' ', 0,
                                     'W',  0,   'o', 0,   'r', 0,   'l', 0,   'd', 0,   '!', 0};
    EXPECT_TRUE(std::equal(head.begin(), head.end(), saved.begin()));
    EXPECT_TRUE(std::all_of(saved.begin() + 25, saved.end(), [](uint8 b) { return b == 0; }));
}

TEST_F(ControllerStateTest, BothByteOrdersLoadTheSameText)
{
    for (uint8 byteOrder : {uint8{0}, uint8{1}, uint8{0xFF}})
    {
        IPtr<MemoryStream> stream =
            owned(new MemoryStream(controllerState(byteOrder, u"Grüße ☺ %s")));
        ASSERT_EQ(controller->setState(stream), kResultOk) << int(byteOrder);
        EXPECT_EQ(savedState(), controllerState(0, u"Grüße ☺ %s")) << int(byteOrder);
    }
}

TEST_F(ControllerStateTest, TextWithoutTerminatorIsKeptWholeAndNoFurther)
{
    std::u16string full(128, u'x');
    full[127] = u'Z';
    IPtr<MemoryStream> stream = owned(new MemoryStream(controllerState(0, full)));
    ASSERT_EQ(controller->setState(stream), kResultOk);
    EXPECT_EQ(savedState(), controllerState(0, full));
}

TEST_F(ControllerStateTest, FailedReadsReturnTheStreamsCodeAndChangeNothing)
{
    const std::vector<uint8> greeting = controllerState(0, u"Hello World!");
    const std::vector<uint8> other = controllerState(0, u"Other text");
    for (int64 limit : {int64{0}, int64{1}, int64{100}, int64{256}})
    {
        StreamFaults faults;
        faults.readLimit = limit;
        faults.failureResult = kInternalError;
        IPtr<FaultyStream> stream = owned(new FaultyStream(faults, other));
        EXPECT_EQ(controller->setState(stream), kInternalError) << limit;
        EXPECT_EQ(savedState(), greeting) << limit;
    }
    IPtr<MemoryStream> shortStream = owned(new MemoryStream({other.begin(), other.begin() + 30}));
    EXPECT_EQ(controller->setState(shortStream), kResultFalse);
    EXPECT_EQ(savedState(), greeting);
    EXPECT_EQ(controller->setState(nullptr), kInvalidArgument);
}

TEST_F(ControllerStateTest, FailedWritesAreReported)
{
    StreamFaults noFlag;
    noFlag.writeLimit = 0;
    noFlag.failureResult = kInternalError;
    IPtr<FaultyStream> stream = owned(new FaultyStream(noFlag));
    EXPECT_EQ(controller->getState(stream), kResultFalse);

    StreamFaults noText;
    noText.writeLimit = 100;
    noText.failureResult = kInternalError;
    stream = owned(new FaultyStream(noText));
    EXPECT_EQ(controller->getState(stream), kInternalError);
    EXPECT_EQ(controller->getState(nullptr), kInvalidArgument);
}

TEST_F(ControllerStateTest, StateRoundTripsThroughAFreshController)
{
    IPtr<MemoryStream> stream = owned(new MemoryStream(controllerState(1, u"Saved in a project")));
    ASSERT_EQ(controller->setState(stream), kResultOk);
    IPtr<MemoryStream> saved = owned(new MemoryStream);
    ASSERT_EQ(controller->getState(saved), kResultOk);
    saved->rewind();

    IPtr<QTZ_Controller> other = owned(new QTZ_Controller);
    FUnknownPtr<IEditController> otherController(other->unknownCast());
    ASSERT_EQ(otherController->initialize(host->unknownCast()), kResultOk);
    ASSERT_EQ(otherController->setState(saved), kResultOk);
    IPtr<MemoryStream> again = owned(new MemoryStream);
    ASSERT_EQ(otherController->getState(again), kResultOk);
    EXPECT_EQ(again->getData(), controllerState(0, u"Saved in a project"));
    otherController->terminate();
}

} // namespace
} // namespace Steinberg::Vst
