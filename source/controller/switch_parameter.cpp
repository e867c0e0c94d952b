#include "controller/switch_parameter.h"

#include "controller/parameter_description.h"
#include "controller/switch_text.h"

namespace Steinberg::Vst
{

SwitchParameter::SwitchParameter(const ferrovane::ParameterDefinition& definition, int32 flags,
                                 int32 id)
{
    info = ferrovane::describeParameter(definition, flags, id);
    setNormalized(info.defaultNormalizedValue);
}

void SwitchParameter::toString(ParamValue normValue, String128 string) const
{
    ferrovane::switchToString(normValue, string);
}

bool SwitchParameter::fromString(const TChar* string, ParamValue& normValue) const
{
    return ferrovane::switchFromString(string, normValue);
}

} // namespace Steinberg::Vst
