// What a control tells its listener, and a stand-in editor for a frame
// without a window, for the control-level tests.
#pragma once

#include "vstgui/ccontrol.h"
#include "vstgui/ccontrollistener.h"
#include "vstgui/vstguieditorinterface.h"

#include <vector>

namespace ferrovane::test
{

struct ControlEvent
{
    enum Kind
    {
        kBegin,
        kChanged,
        kEnd
    };
    Kind kind;
    float value = 0.f;

    bool operator==(const ControlEvent&) const = default;
};

class ControlRecorder : public VSTGUI::CControlListener
{
public:
    void valueChanged(VSTGUI::CControl* control) override
    {
        events.push_back({ControlEvent::kChanged, control->getValue()});
    }
    void controlBeginEdit(VSTGUI::CControl*) override { events.push_back({ControlEvent::kBegin}); }
    void controlEndEdit(VSTGUI::CControl*) override { events.push_back({ControlEvent::kEnd}); }

    std::vector<ControlEvent> events;
};

class StubEditor : public VSTGUI::VSTGUIEditorInterface
{
public:
    void beginEdit(long tag) override { begun.push_back(tag); }
    void endEdit(long tag) override { ended.push_back(tag); }
    long getKnobMode() const override { return knobMode; }
    VSTGUI::IPlatformRunLoop* getRunLoop() const override { return nullptr; }

    long knobMode = VSTGUI::kCircularMode;
    std::vector<long> begun;
    std::vector<long> ended;
};

} // namespace ferrovane::test
