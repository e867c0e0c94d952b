// The component handler of a host that records no automation: it accepts
// every edit and restart request and keeps nothing, so a long session costs
// no memory.
#pragma once

#include "base/fobject.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"

namespace Steinberg::Vst::Hosting
{

class ComponentHandler : public FObject, public IComponentHandler
{
public:
    tresult PLUGIN_API beginEdit(ParamID id) override;
    tresult PLUGIN_API performEdit(ParamID id, ParamValue valueNormalized) override;
    tresult PLUGIN_API endEdit(ParamID id) override;
    tresult PLUGIN_API restartComponent(int32 flags) override;

    FUNKNOWN_METHODS(IComponentHandler, FObject)
};

} // namespace Steinberg::Vst::Hosting
