// Where everything sits in the editor, in logical pixels (the view at a
// display scale of 1): the panel's size, the sizes of the knob's and the
// switches' frames and where the editor places them. The image program in
// resource/ draws the artwork around the same positions, so that the
// printed scale and labels sit around the controls.
#pragma once

namespace ferrovane::layout
{

inline constexpr int kPanelWidth = 169;
inline constexpr int kPanelHeight = 133;

// The knob strip: square frames stacked top to bottom, lowest value first.
inline constexpr int kKnobSize = 49;
inline constexpr int kKnobFrames = 63;
inline constexpr int kKnobLeft = 60;
inline constexpr int kKnobTop = 49;

// The switch strip: the unlit frame above the lit one.
inline constexpr int kSwitchSize = 18;
inline constexpr int kSwitchFrames = 2;
inline constexpr int kSwitchTop = 108;
inline constexpr int kHQLeft = 19;
inline constexpr int kBWRight = 150;

// How much larger than the panel a host may make the view.
inline constexpr int kSizeSlack = 50;

// The brushed panel's mean colour, painted wherever the host's window is
// larger than the panel.
struct PanelColour
{
    unsigned char red, green, blue;
};
inline constexpr PanelColour kPanelColour{48, 50, 53};

} // namespace ferrovane::layout
