#include "controller/hq_parameter.h"

#include "base/ustring.h"
#include "controller/switch_text.h"

namespace Steinberg
{
namespace Vst
{

HQParameter::HQParameter(int32 flags, int32 id)
{
    info.id = static_cast<ParamID>(id);
    info.flags = flags;
    widenAscii(info.title, kString128Units, "HQ");
    info.stepCount = 1;
    info.defaultNormalizedValue = 0.0;
    info.unitId = kRootUnitId;
    setNormalized(info.defaultNormalizedValue);
}

void HQParameter::toString(ParamValue normValue, String128 string) const
{
    switchToString(normValue, string);
}

bool HQParameter::fromString(const TChar* string, ParamValue& normValue) const
{
    return switchFromString(string, normValue);
}

} // namespace Vst
} // namespace Steinberg
