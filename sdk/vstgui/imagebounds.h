// The largest images the toolkit decodes: three times the widest and the
// tallest image the editor draws (the 169-pixel-wide background and the
// 3087-pixel-tall knob strip), for its largest display scale. An image file
// whose header declares more is refused before anything is decoded, so that
// a small file cannot make the editor allocate and fill a huge surface.
#pragma once

#include <cstddef>

namespace VSTGUI
{

inline constexpr int kMaxImageWidth = 3 * 169;
inline constexpr int kMaxImageHeight = 3 * 3087;

// False for a PNG whose header declares a larger image (or that has no
// header), and for a Windows bitmap that does; true for anything else,
// which the decoders then judge.
bool declaredSizeFits(const unsigned char* data, std::size_t size);

} // namespace VSTGUI
