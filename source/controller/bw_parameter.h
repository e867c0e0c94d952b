// BWParameter: the BW switch: the output clamped to -1..1 or not.
#pragma once

#include "controller/switch_parameter.h"

namespace Steinberg::Vst
{

class BWParameter : public SwitchParameter
{
public:
    BWParameter(int32 flags, int32 id)
        : SwitchParameter(ferrovane::kBWParameter, flags, id)
    {
    }
};

} // namespace Steinberg::Vst
