// IParameterFinder: lets the host ask an editor which parameter is under a point.
#pragma once

#include "pluginterfaces/base/funknown.h"
#include "pluginterfaces/vst/vsttypes.h"

#include "pluginterfaces/base/falignpush.h"

namespace Steinberg
{
namespace Vst
{

// Queried from the IPlugView.
class IParameterFinder : public FUnknown
{
public:
    virtual tresult PLUGIN_API findParameter(int32 xPos, int32 yPos, ParamID& resultTag) = 0;

    static constexpr TUID iid = INLINE_UID(0x0F618302, 0x215D4587, 0xA512073C, 0x77B9D383);
};

} // namespace Vst
} // namespace Steinberg

#include "pluginterfaces/base/falignpop.h"
