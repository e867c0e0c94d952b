// SwitchParameter: a two-state parameter described by its row of the
// parameter table, with the switch texts "on" and "off" (switch_text.h).
#pragma once

#include "parameter_table.h"
#include "vst/parameters.h"

namespace Steinberg::Vst
{

class SwitchParameter : public Parameter
{
public:
    SwitchParameter(const ferrovane::ParameterDefinition& definition, int32 flags, int32 id);
    ~SwitchParameter() override = default;

    void toString(ParamValue normValue, String128 string) const override;
    bool fromString(const TChar* string, ParamValue& normValue) const override;
};

} // namespace Steinberg::Vst
