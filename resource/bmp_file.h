// Windows bitmap files as the editor's background is stored.
#pragma once

#include <cairo.h>

#include <string>

namespace Ferrovane::Artwork
{

// Writes an opaque (RGB24) image surface as an uncompressed 24-bit bitmap
// with its rows stored bottom-up. False for any other surface, or if the
// file cannot be written.
bool writeBmp(cairo_surface_t* image, const std::string& path);

} // namespace Ferrovane::Artwork
