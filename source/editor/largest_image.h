// The largest picture the editor loads: the widest and the tallest of its
// images, at the largest display scale it ships them for. The editor gives
// it to the toolkit as the bound on what an image file may declare, so the
// bound follows the layout.
#pragma once

#include "editor/editor_images.h"
#include "editor/editor_layout.h"
#include "vstgui/imagebounds.h"

#include <algorithm>

namespace ferrovane
{

inline constexpr VSTGUI::ImageBounds kLargestEditorImage{
    static_cast<int>(std::max({layout::kPanelWidth, layout::kKnobSize, layout::kSwitchSize}) *
                     kLargestImageScale),
    static_cast<int>(std::max({layout::kPanelHeight, layout::kKnobSize* layout::kKnobFrames,
                               layout::kSwitchSize* layout::kSwitchFrames}) *
                     kLargestImageScale)};

} // namespace ferrovane
