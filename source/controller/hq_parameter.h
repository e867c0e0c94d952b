// HQParameter: the HQ switch: eightfold oversampling on or off.
#pragma once

#include "controller/switch_parameter.h"

namespace Steinberg::Vst
{

class HQParameter : public SwitchParameter
{
public:
    HQParameter(int32 flags, int32 id)
        : SwitchParameter(ferrovane::kHQParameter, flags, id)
    {
    }
};

} // namespace Steinberg::Vst
