// A decoder for uncompressed Windows bitmaps of 24 or 32 bits per pixel,
// rows stored bottom-up or top-down, into opaque 32-bit pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace VSTGUI
{

struct DecodedImage
{
    int width = 0;
    int height = 0;
    // Row by row from the top, each pixel 0xAARRGGBB.
    std::vector<std::uint32_t> pixels;
};

// False (and `image` unchanged) for anything else, for a truncated file and
// for sizes beyond kMaxBmpSide pixels a side.
bool decodeBmp(const unsigned char* data, std::size_t size, DecodedImage& image);

inline constexpr int kMaxBmpSide = 16384;

} // namespace VSTGUI
