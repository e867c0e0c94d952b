// The LV2 X11 UI: the VST 3 editor itself, with its images, layout and
// behaviour, shown in the host's parent window. It runs against an edit
// controller of its own whose component handler turns edits into port
// writes (and touch gestures around them when the host offers ui:touch);
// port events set the controller's parameters, which moves the controls;
// the host's idle calls drive the editor's run loop: its refresh timer and
// its window's events, on the host's GUI thread, with no thread of our own.
#pragma once

#include <lv2/ui/ui.h>

namespace ferrovane::lv2
{

// The one UI at index 0, else null.
const LV2UI_Descriptor* uiDescriptor(uint32_t index);

} // namespace ferrovane::lv2
