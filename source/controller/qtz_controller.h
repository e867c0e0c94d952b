// QTZ_Controller: the plug-in's edit controller. It publishes the four
// parameters, mirrors the component's state into them, keeps a message text
// of its own as its state, prints the component's text messages, maps MIDI
// controller 7 onto Drive and keeps its open editor views in step.
#pragma once

#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "vst/editcontroller.h"

#include <vector>

namespace ferrovane
{
class ControllerViewUpdates;
}

namespace Steinberg::Vst
{

class QTZ_Controller : public EditControllerEx1, public IMidiMapping
{
public:
    QTZ_Controller() = default;

    // Registers the unit, the four parameters and the message text.
    tresult PLUGIN_API initialize(FUnknown* context) override;
    // Forgets the open views (without telling them), then terminates the base.
    tresult PLUGIN_API terminate() override;

    // Reads the component's 20-byte state into Drive, Bypass, HQ and BW.
    tresult PLUGIN_API setComponentState(IBStream* state) override;
    // The controller state: one byte-order byte, then 128 UTF-16 units.
    tresult PLUGIN_API setState(IBStream* state) override;
    tresult PLUGIN_API getState(IBStream* state) override;
    // Sets the parameter as the base does, then tells every open view.
    tresult PLUGIN_API setParamNormalized(ParamID tag, ParamValue value) override;

    // Prints the text as one line on standard error.
    tresult receiveText(const char8* text) override;

    // A new QTZ_EditorView for the name "editor" (compared byte for byte),
    // else null.
    IPlugView* PLUGIN_API createView(FIDString name) override;

    void editorAttached(EditorView* view) override;
    void editorRemoved(EditorView* view) override;

    // MIDI controller 7 (channel volume) on any bus and channel is Drive.
    tresult PLUGIN_API getMidiControllerAssignment(int32 busIndex, int16 channel,
                                                   CtrlNumber midiControllerNumber,
                                                   ParamID& id) override;

    DEFINE_INTERFACES
    DEF_INTERFACE(IMidiMapping)
    END_DEFINE_INTERFACES(EditControllerEx1)
    REFCOUNT_METHODS(EditControllerEx1)

private:
    struct OpenView
    {
        EditorView* view;
        ferrovane::ControllerViewUpdates* updates;
    };

    // In the order of attachment; holds no references. A view attached twice
    // stands in it twice.
    std::vector<OpenView> openViews;
    // Ends at its first 0 unit, or after all 128 units when a restored state
    // holds no 0 unit.
    String128 messageText{};
};

} // namespace Steinberg::Vst
