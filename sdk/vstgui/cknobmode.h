// The ways a host may ask knobs to turn under the mouse.
#pragma once

namespace VSTGUI
{

// The host's preferred way of turning knobs (the values of the VST 3 knob modes).
enum CKnobMode : long
{
    kCircularMode = 0,
    kRelativCircularMode = 1,
    kLinearMode = 2,
};

} // namespace VSTGUI
