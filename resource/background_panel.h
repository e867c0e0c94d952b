// The editor's background: the panel with its printed legends and scale.
#pragma once

#include <cairo.h>

namespace Ferrovane::Artwork
{

// The panel as an opaque RGB image drawn at `scale`, its sizes the panel's
// scaled by scaledLength; the caller destroys it.
cairo_surface_t* drawBackgroundPanel(double scale);

// The face the legends are printed in. fontconfig would quietly stand another
// face in for a missing one and change the panel's pixels, so the image
// program asks first.
inline constexpr const char* kLegendFamily = "DejaVu Sans Condensed";
bool legendFontInstalled();

} // namespace Ferrovane::Artwork
