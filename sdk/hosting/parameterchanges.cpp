#include "hosting/parameterchanges.h"

#include <algorithm>

namespace Steinberg::Vst::Hosting
{

ParamValueQueue::ParamValueQueue(ParamID id, int32 maxPoints)
    : id(id)
    , maxPoints(std::max<int32>(maxPoints, 0))
{
    points.reserve(static_cast<std::size_t>(this->maxPoints));
}

tresult PLUGIN_API ParamValueQueue::getPoint(int32 index, int32& sampleOffset, ParamValue& value)
{
    if (getPointResult != kResultOk)
        return getPointResult;
    if (index < 0 || index >= getPointCount())
        return kInvalidArgument;
    const Point& point = points[static_cast<std::size_t>(index)];
    sampleOffset = point.sampleOffset;
    value = point.value;
    return kResultOk;
}

tresult PLUGIN_API ParamValueQueue::addPoint(int32 sampleOffset, ParamValue value, int32& index)
{
    if (sampleOffset < 0)
        return kInvalidArgument;
    auto at = std::lower_bound(points.begin(), points.end(), sampleOffset,
                               [](const Point& point, int32 offset)
                               { return point.sampleOffset < offset; });
    if (at != points.end() && at->sampleOffset == sampleOffset)
    {
        at->value = value;
    }
    else
    {
        if (getPointCount() >= maxPoints)
            return kResultFalse;
        at = points.insert(at, Point{sampleOffset, value});
    }
    index = static_cast<int32>(at - points.begin());
    return kResultOk;
}

void ParamValueQueue::reset(ParamID newId)
{
    id = newId;
    points.clear();
    getPointResult = kResultOk;
}

ParameterChanges::ParameterChanges(int32 maxQueues, int32 maxPointsPerQueue)
{
    for (int32 i = 0; i < maxQueues; ++i)
        queues.push_back(owned(new ParamValueQueue(kNoParamId, maxPointsPerQueue)));
}

IParamValueQueue* PLUGIN_API ParameterChanges::getParameterData(int32 index)
{
    return getQueue(index);
}

IParamValueQueue* PLUGIN_API ParameterChanges::addParameterData(const ParamID& id, int32& index)
{
    for (int32 i = 0; i < count; ++i)
    {
        if (queues[static_cast<std::size_t>(i)]->getParameterId() == id)
        {
            index = i;
            return queues[static_cast<std::size_t>(i)];
        }
    }
    ParamValueQueue* queue = appendQueue(id);
    index = queue != nullptr ? count - 1 : -1;
    return queue;
}

ParamValueQueue* ParameterChanges::appendQueue(ParamID id)
{
    if (count >= static_cast<int32>(queues.size()))
        return nullptr;
    ParamValueQueue* queue = queues[static_cast<std::size_t>(count++)];
    queue->reset(id);
    return queue;
}

tresult ParameterChanges::addChange(ParamID id, int32 sampleOffset, ParamValue value)
{
    int32 index = 0;
    IParamValueQueue* queue = addParameterData(id, index);
    if (queue == nullptr)
        return kResultFalse;
    return queue->addPoint(sampleOffset, value, index);
}

ParamValueQueue* ParameterChanges::getQueue(int32 index)
{
    return index >= 0 && index < count ? queues[static_cast<std::size_t>(index)].get() : nullptr;
}

} // namespace Steinberg::Vst::Hosting
