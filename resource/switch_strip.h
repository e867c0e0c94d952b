// The two-state strip of the HQ and BW switches.
#pragma once

#include <cairo.h>

namespace Ferrovane::Artwork
{

// A kSwitchSize x (kSwitchSize * kSwitchFrames) ARGB image; the caller
// destroys it.
cairo_surface_t* drawSwitchStrip();

} // namespace Ferrovane::Artwork
