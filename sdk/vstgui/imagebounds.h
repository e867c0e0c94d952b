// The largest image the toolkit decodes, which the editor that uses it sets
// from its own layout before it loads any image. An image file whose header
// declares more is refused before anything is decoded, so that a small file
// cannot make the editor allocate and fill a huge surface. Until a bound is
// set, every PNG and Windows bitmap is refused.
#pragma once

#include <cstddef>

namespace VSTGUI
{

struct ImageBounds
{
    int width;
    int height;
};

// Any thread; a bound below 0 counts as 0.
void setLargestImage(ImageBounds bounds);
ImageBounds largestImage();

// False for a PNG whose header declares a larger image (or that has no
// header), and for a Windows bitmap that does; true for anything else,
// which the decoders then judge.
bool declaredSizeFits(const unsigned char* data, std::size_t size);
// How many bytes from the start of a file declaredSizeFits reads at most.
inline constexpr std::size_t kDeclaredSizeEnd = 26;

} // namespace VSTGUI
