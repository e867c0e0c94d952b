// QTZ_EditorView: the plug-in's editor: a background, the Drive knob and
// the HQ and BW switches. It reads the parameters from its controller when
// it opens, reports the user's edits to it under the parameter IDs, and
// moves its controls when the controller says a parameter changed. The
// host may ask it which parameter lies under a point.
#pragma once

#include "editor/control_tags.h"
#include "editor/controller_view_updates.h"
#include "editor/editor_layout.h"
#include "pluginterfaces/vst/ivstplugview.h"
#include "vst/vstguieditor.h"
#include "vstgui/ccontrollistener.h"

namespace VSTGUI
{
class CMovieButton;
class QTZ_knob;
} // namespace VSTGUI

namespace Steinberg::Vst
{

class QTZ_EditorView : public VSTGUIEditor,
                       public VSTGUI::CControlListener,
                       public IParameterFinder,
                       public ferrovane::ControllerViewUpdates
{
public:
    // The size of the view before its first open.
    static constexpr int32 kInitialWidth = ferrovane::layout::kPanelWidth;
    static constexpr int32 kInitialHeight = ferrovane::layout::kPanelHeight;
    static constexpr int32 kRefreshMs = 50;

    explicit QTZ_EditorView(EditController* controller);
    ~QTZ_EditorView() override;

    // Builds the frame and the controls from the controller's values; false
    // (and nothing changed) when a frame is open already.
    bool open(void* parent) override;
    void close() override;

    // Keeps the size within the background's size and 50 pixels more (both
    // at the display scale), moving only the right and bottom edges;
    // kResultTrue.
    tresult PLUGIN_API checkSizeConstraint(ViewRect* rect) override;

    // CControlListener: edits reach the controller under the parameter IDs.
    void valueChanged(VSTGUI::CControl* control) override;
    void controlBeginEdit(VSTGUI::CControl* control) override;
    void controlEndEdit(VSTGUI::CControl* control) override;

    // IParameterFinder: the control under the point (in the view's pixels,
    // at the display scale), edges included.
    tresult PLUGIN_API findParameter(int32 xPos, int32 yPos, ParamID& resultTag) override;

    // ControllerViewUpdates. A value only moves the control; the next refresh
    // tick draws it.
    void updateControl(ParamID id, ParamValue normValue) override;
    // The editor shows no text.
    void refreshMessageText() override {}

    // The controls while open; null while closed.
    VSTGUI::QTZ_knob* getDriveKnob() const { return driveKnob; }
    VSTGUI::CMovieButton* getHQButton() const { return hqButton; }
    VSTGUI::CMovieButton* getBWButton() const { return bwButton; }

    DEFINE_INTERFACES
    DEF_INTERFACE(IParameterFinder)
    END_DEFINE_INTERFACES(VSTGUIEditor)
    REFCOUNT_METHODS(VSTGUIEditor)

private:
    // Hands the control to the frame, then sets it to the parameter's value;
    // throws std::bad_alloc when the frame cannot take it.
    void addControl(VSTGUI::CControl* control, ParamID id);
    VSTGUI::CControl* controlFor(ferrovane::EditorControl which) const;

    VSTGUI::QTZ_knob* driveKnob = nullptr;
    VSTGUI::CMovieButton* hqButton = nullptr;
    VSTGUI::CMovieButton* bwButton = nullptr;
    int32 backgroundWidth = kInitialWidth;
    int32 backgroundHeight = kInitialHeight;
};

} // namespace Steinberg::Vst
