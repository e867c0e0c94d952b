// IPlugViewContentScaleSupport: the host tells the editor its scale factor.
#pragma once

#include "pluginterfaces/base/funknown.h"

#include "pluginterfaces/base/falignpush.h"

namespace Steinberg
{

// Queried from the IPlugView.
class IPlugViewContentScaleSupport : public FUnknown
{
public:
    using ScaleFactor = float;

    virtual tresult PLUGIN_API setContentScaleFactor(ScaleFactor factor) = 0;

    static constexpr TUID iid = INLINE_UID(0x65ED9690, 0x8AC44525, 0x8AADEF7A, 0x72EA703F);
};

} // namespace Steinberg

#include "pluginterfaces/base/falignpop.h"
