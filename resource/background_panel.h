// The editor's background: the panel with its printed legends and scale.
#pragma once

#include <cairo.h>

namespace Ferrovane::Artwork
{

// A kPanelWidth x kPanelHeight opaque RGB image; the caller destroys it.
cairo_surface_t* drawBackgroundPanel();

} // namespace Ferrovane::Artwork
