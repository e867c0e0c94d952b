// PortWriter: the component handler of the UI's edit controller. It hands
// each edit to the LV2 host as a write of the parameter's control port, in
// the port's own scale, and brackets a gesture with ui:touch when the host
// offers it.
#pragma once

#include "base/fobject.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <lv2/ui/ui.h>

namespace ferrovane::lv2
{

class PortWriter : public Steinberg::FObject, public Steinberg::Vst::IComponentHandler
{
public:
    // `touch` may be null.
    PortWriter(LV2UI_Write_Function write, LV2UI_Controller controller, const LV2UI_Touch* touch);

    // kInvalidArgument for an ID that has no port.
    Steinberg::tresult PLUGIN_API beginEdit(Steinberg::Vst::ParamID id) override;
    Steinberg::tresult PLUGIN_API performEdit(Steinberg::Vst::ParamID id,
                                              Steinberg::Vst::ParamValue valueNormalized) override;
    Steinberg::tresult PLUGIN_API endEdit(Steinberg::Vst::ParamID id) override;
    // The UI cannot restart the plug-in: kNotImplemented.
    Steinberg::tresult PLUGIN_API restartComponent(Steinberg::int32 flags) override;

    FUNKNOWN_METHODS(Steinberg::Vst::IComponentHandler, Steinberg::FObject)

private:
    Steinberg::tresult touchPort(Steinberg::Vst::ParamID id, bool grabbed);

    LV2UI_Write_Function write;
    LV2UI_Controller controller;
    const LV2UI_Touch* touch;
};

} // namespace ferrovane::lv2
