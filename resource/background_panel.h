// The editor's background: the panel with its printed legends and scale.
#pragma once

#include <cairo.h>

namespace Ferrovane::Artwork
{

// The panel as an opaque RGB image drawn at `scale`, its sizes the panel's
// scaled by scaledLength; the caller destroys it.
cairo_surface_t* drawBackgroundPanel(double scale);

} // namespace Ferrovane::Artwork
