// The parameter changes of one block: a list of queues, one per parameter,
// each holding points (sample offset, normalized value) in offset order.
// Storage is reserved up front, so filling and clearing them, for instance
// by a plug-in writing its output changes on the audio thread, allocates
// nothing.
#pragma once

#include "base/fobject.h"
#include "base/smartpointer.h"
#include "pluginterfaces/vst/ivstparameterchanges.h"

#include <vector>

namespace Steinberg::Vst::Hosting
{

class ParamValueQueue : public FObject, public IParamValueQueue
{
public:
    ParamValueQueue(ParamID id, int32 maxPoints);

    ParamID PLUGIN_API getParameterId() override { return id; }
    int32 PLUGIN_API getPointCount() override { return static_cast<int32>(points.size()); }
    // kInvalidArgument for an index outside 0..count-1; the set-up failure
    // (setGetPointFailure) for every call while it is set.
    tresult PLUGIN_API getPoint(int32 index, int32& sampleOffset, ParamValue& value) override;
    // Inserts in offset order; a point at an offset that the queue already has
    // replaces that point's value. kInvalidArgument for a negative offset,
    // kResultFalse when the queue is full.
    tresult PLUGIN_API addPoint(int32 sampleOffset, ParamValue value, int32& index) override;

    // Empties the queue and gives it a parameter ID.
    void reset(ParamID newId);
    // For tests: getPoint returns `result` from now on (kResultOk: works again).
    void setGetPointFailure(tresult result) { getPointResult = result; }

    FUNKNOWN_METHODS(IParamValueQueue, FObject)

private:
    struct Point
    {
        int32 sampleOffset;
        ParamValue value;
    };

    ParamID id;
    int32 maxPoints;
    std::vector<Point> points;
    tresult getPointResult = kResultOk;
};

class ParameterChanges : public FObject, public IParameterChanges
{
public:
    explicit ParameterChanges(int32 maxQueues = 16, int32 maxPointsPerQueue = 64);

    int32 PLUGIN_API getParameterCount() override { return count; }
    // Borrowed, as from every host: valid while the list is, not addRef'd.
    // Null for an index outside 0..count-1.
    IParamValueQueue* PLUGIN_API getParameterData(int32 index) override;
    // The queue of `id`, made if the list has none yet; null, with index -1,
    // when the list is full.
    IParamValueQueue* PLUGIN_API addParameterData(const ParamID& id, int32& index) override;

    // Host side: one point for a parameter, its queue made as needed.
    tresult addChange(ParamID id, int32 sampleOffset, ParamValue value);
    // For tests: a further queue for `id` even if the list has one, which
    // hosts never send but plug-ins must cope with. Null when the list is full.
    ParamValueQueue* appendQueue(ParamID id);
    // Our own type of a queue, for tests that make it misbehave.
    ParamValueQueue* getQueue(int32 index);
    // Empties the list for the next block; the queues' storage is kept.
    void clear() { count = 0; }

    FUNKNOWN_METHODS(IParameterChanges, FObject)

private:
    std::vector<IPtr<ParamValueQueue>> queues;
    int32 count = 0;
};

} // namespace Steinberg::Vst::Hosting
