// VSTGUIEditorInterface: what a frame and its controls know of the editor
// that holds them: edit notifications by control tag, the host's knob mode
// and the run loop that the window's events and timers come from; and, from
// the window, a display scale that the system reports.
#pragma once

#include "vstgui/cknobmode.h"

namespace VSTGUI
{

class CFrame;
class IPlatformRunLoop;

class VSTGUIEditorInterface
{
public:
    virtual ~VSTGUIEditorInterface() = default;

    // A control with tag `index` begins or ends an edit.
    virtual void beginEdit(long index) = 0;
    virtual void endEdit(long index) = 0;

    virtual long getKnobMode() const = 0;
    // Null while the host offers none.
    virtual IPlatformRunLoop* getRunLoop() const = 0;
    // The system says the window now shows `factor` pixels per view pixel
    // (a monitor's DPI); the editor may take it up.
    virtual void platformScaleChanged(double /*factor*/) {}

    CFrame* getFrame() const { return frame; }

protected:
    CFrame* frame = nullptr;
};

} // namespace VSTGUI
