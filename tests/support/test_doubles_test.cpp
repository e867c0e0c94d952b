// The test doubles themselves: the faulty stream fails where it is told to,
// and the recorder keeps every call in order.
#include "base/smartpointer.h"
#include "support/component_handler_recorder.h"
#include "support/faulty_stream.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace Steinberg::Vst::Hosting;

namespace
{

TEST(FaultyStreamTest, ReadsFailBeyondTheLimitAfterDeliveringWhatLiesBefore)
{
    IPtr<FaultyStream> stream =
        owned(new FaultyStream({.readLimit = 6}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    uint8 in[4] = {};
    int32 read = 0;
    EXPECT_EQ(stream->read(in, 4, &read), kResultOk);
    EXPECT_EQ(read, 4);
    // A marker, so that the 6 expected below can only have come from the second read.
    in[1] = 0xEE;
    // From position 4 only two bytes lie before the limit of 6, although the data itself goes on
    // to 10.
    EXPECT_EQ(stream->read(in, 4, &read), kResultFalse);
    EXPECT_EQ(read, 2);
    EXPECT_EQ(in[0], 5);
    EXPECT_EQ(in[1], 6);
    // The failed read still advanced to position 6, so nothing is allowed now and the count must
    // be reset to 0.
    EXPECT_EQ(stream->read(in, 1, &read), kResultFalse);
    EXPECT_EQ(read, 0);
}

TEST(FaultyStreamTest, FailureResultIsChosenByTheTest)
{
    IPtr<FaultyStream> stream =
        owned(new FaultyStream({.readLimit = 0, .failureResult = kInternalError}, {1, 2, 3, 4}));
    uint8 in = 0;
    // A limit of 0 refuses even the first byte. The null count pointer also covers a caller that
    // does not ask for the count.
    EXPECT_EQ(stream->read(&in, 1, nullptr), kInternalError);
}

TEST(FaultyStreamTest, ReadsCanReportSuccessPastTheEnd)
{
    // No limit is set, so the result depends on the past-the-end option alone.
    IPtr<FaultyStream> stream = owned(new FaultyStream({.readsSucceedPastEnd = true}, {1, 2}));
    uint8 in[4] = {};
    int32 read = 0;
    EXPECT_EQ(stream->read(in, 4, &read), kResultOk);
    EXPECT_EQ(read, 2);
    // Already at the end, the read still reports success; the count of 0 is the only sign that no
    // data came.
    EXPECT_EQ(stream->read(in, 4, &read), kResultOk);
    EXPECT_EQ(read, 0);
}

TEST(FaultyStreamTest, WritesFailBeyondTheLimitKeepingWhatLiesBefore)
{
    IPtr<FaultyStream> stream = owned(new FaultyStream({.writeLimit = 3}));
    uint8 out[2] = {7, 8};
    int32 written = 0;
    EXPECT_EQ(stream->write(out, 2, &written), kResultOk);
    // Position 2 with limit 3 leaves room for one byte, the 7.
    EXPECT_EQ(stream->write(out, 2, &written), kResultFalse);
    EXPECT_EQ(written, 1);
    EXPECT_EQ(stream->write(out, 2, &written), kResultFalse);
    EXPECT_EQ(written, 0);
    // The 8 of the second write and the whole third write must have left no trace.
    EXPECT_EQ(stream->getData(), (std::vector<uint8>{7, 8, 7}));
}

TEST(ComponentHandlerRecorderTest, RecordsCallsInOrder)
{
    IPtr<ComponentHandlerRecorder> recorder = owned(new ComponentHandlerRecorder);
    // Asking for the interface through FUnknown also tests the recorder's interface query, and the
    // calls below then go through IComponentHandler as a plug-in's would.
    FUnknownPtr<IComponentHandler> handler(recorder->unknownCast());
    ASSERT_TRUE(handler);
    EXPECT_EQ(handler->beginEdit(0), kResultOk);
    EXPECT_EQ(handler->performEdit(0, 0.25), kResultOk);
    EXPECT_EQ(handler->endEdit(0), kResultOk);
    EXPECT_EQ(handler->restartComponent(4), kResultOk);
    const std::vector<HandlerCall> expected = {
        {HandlerCall::kBeginEdit, 0},
        {HandlerCall::kPerformEdit, 0, 0.25},
        {HandlerCall::kEndEdit, 0},
        {HandlerCall::kRestartComponent, 0, 0.0, 4},
    };
    EXPECT_EQ(recorder->getCalls(), expected);
}

} // namespace
