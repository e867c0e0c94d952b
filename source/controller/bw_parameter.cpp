#include "controller/bw_parameter.h"

#include "controller/parameter_description.h"
#include "controller/switch_text.h"

namespace Steinberg::Vst
{

BWParameter::BWParameter(int32 flags, int32 id)
{
    info = ferrovane::describeParameter(ferrovane::kBWParameter, flags, id);
    setNormalized(info.defaultNormalizedValue);
}

void BWParameter::toString(ParamValue normValue, String128 string) const
{
    ferrovane::switchToString(normValue, string);
}

bool BWParameter::fromString(const TChar* string, ParamValue& normValue) const
{
    return ferrovane::switchFromString(string, normValue);
}

} // namespace Steinberg::Vst
