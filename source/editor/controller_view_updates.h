// What QTZ_Controller tells each of its open editor views. An editor view
// implements this next to its SDK EditorView base; the controller keeps the
// views that do in its list of open views while they are attached.
#pragma once

#include "pluginterfaces/vst/vsttypes.h"

namespace ferrovane
{

class ControllerViewUpdates
{
public:
    // A parameter has been set (the value as passed, not clamped; the ID may
    // name no parameter). Moves the view's control for that ID, if it has one.
    virtual void updateControl(Steinberg::Vst::ParamID id,
                               Steinberg::Vst::ParamValue normValue) = 0;
    // The controller's message text has been restored.
    virtual void refreshMessageText() = 0;

protected:
    ~ControllerViewUpdates() = default;
};

} // namespace ferrovane
