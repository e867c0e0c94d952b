// What the three images share: the editor's layout and the sweep of the
// knob's pointer.
#pragma once

#include "editor/editor_layout.h"
#include "vstgui/cgeometry.h"

#include <numbers>

namespace Ferrovane::Artwork
{

using namespace ferrovane::layout;
// Images at a display scale have the sizes that the editor draws them at.
using VSTGUI::scaledLength;

// The pointer sweeps 270 degrees, from the lower left through straight up to
// the lower right. Angle in radians, clockwise from straight up, for a
// position 0 ... 1 along the sweep.
inline double knobAngle(double position)
{
    return (position - 0.5) * 1.5 * std::numbers::pi;
}

} // namespace Ferrovane::Artwork
