// The two-state strip of the HQ and BW switches.
#pragma once

#include <cairo.h>

namespace Ferrovane::Artwork
{

// The strip as an ARGB image drawn at `scale`: kSwitchFrames square frames
// of kSwitchSize scaled by scaledLength, stacked; the caller destroys it.
cairo_surface_t* drawSwitchStrip(double scale);

} // namespace Ferrovane::Artwork
