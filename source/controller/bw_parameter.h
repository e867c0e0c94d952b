// BWParameter: the BW switch: the output clamped to -1..1 or not.
// A two-state parameter with the switch texts "on" and "off" (switch_text.h).
#pragma once

#include "vst/parameters.h"

namespace Steinberg::Vst
{

class BWParameter : public Parameter
{
public:
    BWParameter(int32 flags, int32 id);
    ~BWParameter() override = default;

    void toString(ParamValue normValue, String128 string) const override;
    bool fromString(const TChar* string, ParamValue& normValue) const override;
};

} // namespace Steinberg::Vst
