// The Drive knob's frame strip.
#pragma once

#include <cairo.h>

namespace Ferrovane::Artwork
{

// A kKnobSize x (kKnobSize * kKnobFrames) ARGB image; the caller destroys it.
cairo_surface_t* drawKnobStrip();

} // namespace Ferrovane::Artwork
