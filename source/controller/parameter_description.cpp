#include "controller/parameter_description.h"

#include "base/ustring.h"

namespace ferrovane
{

using namespace Steinberg;
using namespace Steinberg::Vst;

ParameterInfo describeParameter(const ParameterDefinition& definition, int32 flags, int32 id)
{
    ParameterInfo info{};
    info.id = static_cast<ParamID>(id);
    info.flags = flags;
    widenAscii(info.title, kString128Units, definition.title);
    widenAscii(info.units, kString128Units, definition.units);
    info.stepCount = definition.stepCount;
    info.defaultNormalizedValue = definition.defaultNormalized;
    info.unitId = kRootUnitId;
    return info;
}

} // namespace ferrovane
