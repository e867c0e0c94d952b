// HQParameter: the HQ switch: eightfold oversampling on or off.
// A two-state parameter with the switch texts "on" and "off" (switch_text.h).
#pragma once

#include "vst/parameters.h"

namespace Steinberg::Vst
{

class HQParameter : public Parameter
{
public:
    HQParameter(int32 flags, int32 id);
    ~HQParameter() override = default;

    void toString(ParamValue normValue, String128 string) const override;
    bool fromString(const TChar* string, ParamValue& normValue) const override;
};

} // namespace Steinberg::Vst
