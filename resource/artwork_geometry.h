// Sizes of the three images and where the editor places the knob and the
// switches on the background, so that the printed scale and labels sit
// around the controls.
#pragma once

#include <numbers>

namespace Ferrovane::Artwork
{

constexpr int kPanelWidth = 169;
constexpr int kPanelHeight = 133;

// The knob strip: square frames stacked top to bottom, lowest value first.
constexpr int kKnobSize = 49;
constexpr int kKnobFrames = 63;
constexpr int kKnobLeft = 60;
constexpr int kKnobTop = 49;

// The switch strip: the unlit frame above the lit one.
constexpr int kSwitchSize = 18;
constexpr int kSwitchFrames = 2;
constexpr int kSwitchTop = 108;
constexpr int kHQLeft = 19;
constexpr int kBWRight = 150;

// The pointer sweeps 270 degrees, from the lower left through straight up to
// the lower right. Angle in radians, clockwise from straight up, for a
// position 0 ... 1 along the sweep.
inline double knobAngle(double position)
{
    return (position - 0.5) * 1.5 * std::numbers::pi;
}

} // namespace Ferrovane::Artwork
