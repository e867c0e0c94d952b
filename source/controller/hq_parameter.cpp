#include "controller/hq_parameter.h"

#include "controller/parameter_description.h"
#include "controller/switch_text.h"

namespace Steinberg::Vst
{

HQParameter::HQParameter(int32 flags, int32 id)
{
    info = ferrovane::describeParameter(ferrovane::kHQParameter, flags, id);
    setNormalized(info.defaultNormalizedValue);
}

void HQParameter::toString(ParamValue normValue, String128 string) const
{
    ferrovane::switchToString(normValue, string);
}

bool HQParameter::fromString(const TChar* string, ParamValue& normValue) const
{
    return ferrovane::switchFromString(string, normValue);
}

} // namespace Steinberg::Vst
