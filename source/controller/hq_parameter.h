// HQParameter: the HQ switch: eightfold oversampling on or off.
// A two-state parameter with the texts "on" and "off".
#pragma once

#include "vst/parameters.h"

namespace Steinberg
{
namespace Vst
{

class HQParameter : public Parameter
{
public:
    HQParameter(int32 flags, int32 id);
    ~HQParameter() override = default;

    void toString(ParamValue normValue, String128 string) const override;
    bool fromString(const TChar* string, ParamValue& normValue) const override;
};

} // namespace Vst
} // namespace Steinberg
