// The Drive knob's frame strip.
#pragma once

#include <cairo.h>

namespace Ferrovane::Artwork
{

// The strip as an ARGB image drawn at `scale`: kKnobFrames square frames of
// kKnobSize scaled by scaledLength, stacked; the caller destroys it.
cairo_surface_t* drawKnobStrip(double scale);

} // namespace Ferrovane::Artwork
