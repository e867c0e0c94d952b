// Parameter-change lists and queues, through the interfaces a plug-in reads.
#include "base/smartpointer.h"
#include "hosting/parameterchanges.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace Steinberg::Vst::Hosting;

namespace
{

std::vector<std::pair<int32, ParamValue>> pointsOf(IParamValueQueue* queue)
{
    std::vector<std::pair<int32, ParamValue>> points;
    for (int32 i = 0; i < queue->getPointCount(); ++i)
    {
        int32 offset = -1;
        ParamValue value = -1.0;
        EXPECT_EQ(queue->getPoint(i, offset, value), kResultOk);
        points.emplace_back(offset, value);
    }
    return points;
}

TEST(ParameterChangesTest, OneQueuePerParameterInTheOrderAdded)
{
    IPtr<ParameterChanges> changes = owned(new ParameterChanges);
    IParameterChanges* list = changes;
    int32 index = -1;
    IParamValueQueue* drive = list->addParameterData(0, index);
    ASSERT_NE(drive, nullptr);
    EXPECT_EQ(index, 0);
    IParamValueQueue* hq = list->addParameterData(3, index);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(list->addParameterData(0, index), drive);
    EXPECT_EQ(index, 0);

    EXPECT_EQ(list->getParameterCount(), 2);
    EXPECT_EQ(list->getParameterData(0), drive);
    EXPECT_EQ(list->getParameterData(1), hq);
    EXPECT_EQ(hq->getParameterId(), 3u);
    EXPECT_EQ(list->getParameterData(2), nullptr);
    EXPECT_EQ(list->getParameterData(-1), nullptr);
}

TEST(ParameterChangesTest, PointsStayInOffsetOrderAndAnOffsetHoldsOneValue)
{
    IPtr<ParameterChanges> changes = owned(new ParameterChanges);
    ASSERT_EQ(changes->addChange(4, 20, 0.6), kResultOk);
    ASSERT_EQ(changes->addChange(4, 0, 0.2), kResultOk);
    ASSERT_EQ(changes->addChange(4, 10, 0.9), kResultOk);
    ASSERT_EQ(changes->addChange(4, 10, 0.8), kResultOk);
    IParamValueQueue* queue = changes->getParameterData(0);
    EXPECT_EQ(pointsOf(queue),
              (std::vector<std::pair<int32, ParamValue>>{{0, 0.2}, {10, 0.8}, {20, 0.6}}));

    int32 index = -1;
    ASSERT_EQ(queue->addPoint(15, 0.1, index), kResultOk);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(queue->addPoint(-1, 0.1, index), kInvalidArgument);
    int32 offset = 0;
    ParamValue value = 0.0;
    EXPECT_EQ(queue->getPoint(4, offset, value), kInvalidArgument);
    EXPECT_EQ(queue->getPoint(-1, offset, value), kInvalidArgument);
}

TEST(ParameterChangesTest, FullListsAndQueuesRefuseWithoutAllocating)
{
    IPtr<ParameterChanges> changes = owned(new ParameterChanges(1, 2));
    int32 index = 5;
    ASSERT_NE(changes->addParameterData(0, index), nullptr);
    EXPECT_EQ(changes->addParameterData(2, index), nullptr);
    EXPECT_EQ(index, -1);
    EXPECT_EQ(changes->addChange(0, 0, 0.1), kResultOk);
    EXPECT_EQ(changes->addChange(0, 1, 0.1), kResultOk);
    EXPECT_EQ(changes->addChange(0, 2, 0.1), kResultFalse);
    // Replacing the value at an offset needs no room.
    EXPECT_EQ(changes->addChange(0, 1, 0.7), kResultOk);
}

TEST(ParameterChangesTest, ClearEmptiesForTheNextBlock)
{
    IPtr<ParameterChanges> changes = owned(new ParameterChanges);
    changes->addChange(0, 0, 0.5);
    changes->getQueue(0)->setGetPointFailure(kResultFalse);
    changes->clear();
    EXPECT_EQ(changes->getParameterCount(), 0);
    changes->addChange(2, 0, 1.0);
    IParamValueQueue* queue = changes->getParameterData(0);
    EXPECT_EQ(queue->getParameterId(), 2u);
    EXPECT_EQ(pointsOf(queue), (std::vector<std::pair<int32, ParamValue>>{{0, 1.0}}));
}

TEST(ParameterChangesTest, TestsCanBreakGetPointAndRepeatAParameter)
{
    IPtr<ParameterChanges> changes = owned(new ParameterChanges);
    changes->addChange(0, 0, 0.5);
    ParamValueQueue* queue = changes->getQueue(0);
    queue->setGetPointFailure(kInternalError);
    int32 offset = -1;
    ParamValue value = -1.0;
    EXPECT_EQ(queue->getPoint(0, offset, value), kInternalError);
    EXPECT_EQ(offset, -1);
    EXPECT_EQ(value, -1.0);
    queue->setGetPointFailure(kResultOk);
    EXPECT_EQ(queue->getPoint(0, offset, value), kResultOk);

    ParamValueQueue* again = changes->appendQueue(0);
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, queue);
    EXPECT_EQ(changes->getParameterCount(), 2);
    EXPECT_EQ(changes->getParameterData(1)->getParameterId(), 0u);
}

TEST(ParameterChangesTest, QueuesLiveAsLongAsSomeoneHoldsThem)
{
    IPtr<ParameterChanges> changes = owned(new ParameterChanges);
    changes->addChange(0, 0, 0.5);
    IPtr<IParamValueQueue> kept = shared(changes->getParameterData(0));
    changes.reset();
    EXPECT_EQ(kept->getPointCount(), 1);
}

} // namespace
