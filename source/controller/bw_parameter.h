// BWParameter: the BW switch: the output clamped to -1..1 or not.
// A two-state parameter with the texts "on" and "off".
#pragma once

#include "vst/parameters.h"

namespace Steinberg
{
namespace Vst
{

class BWParameter : public Parameter
{
public:
    BWParameter(int32 flags, int32 id);
    ~BWParameter() override = default;

    void toString(ParamValue normValue, String128 string) const override;
    bool fromString(const TChar* string, ParamValue& normValue) const override;
};

} // namespace Vst
} // namespace Steinberg
