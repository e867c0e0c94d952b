#include "component/read_parameter_changes.h"

#include "dsp/drive_gain.h"
#include "parameter_ids.h"

#include "pluginterfaces/vst/ivstparameterchanges.h"

#include <algorithm>
#include <cmath>

namespace ferrovane
{

using namespace Steinberg;
using namespace Steinberg::Vst;

void applyParameterValue(ParamID id, ParamValue value, std::atomic<double>& drive,
                         std::atomic<double>& driveGain, std::atomic<bool>& bypass,
                         std::atomic<bool>& hq, std::atomic<bool>& bw)
{
    if (id == kDriveId)
    {
        // Outside 0..1 the gain can be infinite, from NaN it is NaN; either
        // would make even the clamped routes play NaN.
        if (std::isnan(value))
            return;
        value = std::clamp(value, 0.0, 1.0);
        drive = value;
        driveGain = driveGainFromDrive(value);
    }
    else if (id == kBypassId || id == kHQId || id == kBWId)
    {
        std::atomic<bool>& field = id == kBypassId ? bypass : id == kHQId ? hq : bw;
        field = switchIsOn(value);
    }
}

void readParameterChanges(const ProcessData& data, std::atomic<double>& drive,
                          std::atomic<double>& driveGain, std::atomic<bool>& bypass,
                          std::atomic<bool>& hq, std::atomic<bool>& bw)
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
        applyParameterValue(id, value, drive, driveGain, bypass, hq, bw);
    }
}

} // namespace ferrovane
