#include "component/read_parameter_changes.h"

#include "parameter_ids.h"

#include "pluginterfaces/vst/ivstparameterchanges.h"

namespace ferrovane
{

using namespace Steinberg;
using namespace Steinberg::Vst;

void readParameterChanges(const ProcessData& data, ClipperEngine& engine)
{
    IParameterChanges* changes = data.inputParameterChanges;
    if (changes == nullptr)
        return;
    const int32 queueCount = changes->getParameterCount();
    for (int32 index = 0; index < queueCount; ++index)
    {
        IParamValueQueue* queue = changes->getParameterData(index);
        if (queue == nullptr)
            continue;
        const int32 pointCount = queue->getPointCount();
        const ParamID id = queue->getParameterId();
        if ((id != kDriveId && id != kBypassId && id != kHQId && id != kBWId) || pointCount <= 0)
            continue;
        int32 sampleOffset = 0;
        ParamValue value = 0.0;
        if (queue->getPoint(pointCount - 1, sampleOffset, value) != kResultOk)
            continue;
        engine.setNormalized(id, value);
    }
}

} // namespace ferrovane
