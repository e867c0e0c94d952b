#include "vstgui/bmpdecoder.h"

#include <new>

namespace VSTGUI
{

namespace
{

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderMinSize = 40;
constexpr std::uint32_t kUncompressed = 0;

std::uint32_t read16(const unsigned char* p)
{
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8;
}

std::uint32_t read32(const unsigned char* p)
{
    return read16(p) | read16(p + 2) << 16;
}

} // namespace

bool decodeBmp(const unsigned char* data, std::size_t size, DecodedImage& image)
{
    if (data == nullptr || size < kFileHeaderSize + kInfoHeaderMinSize || data[0] != 'B' ||
        data[1] != 'M')
        return false;
    const std::uint32_t pixelOffset = read32(data + 10);
    const unsigned char* info = data + kFileHeaderSize;
    const std::uint32_t infoSize = read32(info);
    const auto width = static_cast<std::int32_t>(read32(info + 4));
    const auto storedHeight = static_cast<std::int32_t>(read32(info + 8));
    const std::uint32_t planes = read16(info + 12);
    const std::uint32_t bitsPerPixel = read16(info + 14);
    const std::uint32_t compression = read32(info + 16);
    if (infoSize < kInfoHeaderMinSize || planes != 1 || compression != kUncompressed ||
        (bitsPerPixel != 24 && bitsPerPixel != 32))
        return false;
    // A negative height stores the rows top-down.
    const bool bottomUp = storedHeight > 0;
    const std::int64_t height = bottomUp ? storedHeight : -static_cast<std::int64_t>(storedHeight);
    if (width <= 0 || width > kMaxBmpSide || height <= 0 || height > kMaxBmpSide)
        return false;

    const std::size_t bytesPerPixel = bitsPerPixel / 8;
    const std::size_t stride = (static_cast<std::size_t>(width) * bytesPerPixel + 3) / 4 * 4;
    const auto rows = static_cast<std::size_t>(height);
    if (pixelOffset > size || (size - pixelOffset) / stride < rows)
        return false;

    DecodedImage decoded;
    try
    {
        decoded.pixels.resize(static_cast<std::size_t>(width) * rows);
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
    decoded.width = width;
    decoded.height = static_cast<int>(height);
    for (std::size_t y = 0; y < rows; ++y)
    {
        const std::size_t storedRow = bottomUp ? rows - 1 - y : y;
        const unsigned char* src = data + pixelOffset + storedRow * stride;
        std::uint32_t* dst = decoded.pixels.data() + y * static_cast<std::size_t>(width);
        for (std::int32_t x = 0; x < width; ++x, src += bytesPerPixel)
            dst[x] = 0xFF000000u | static_cast<std::uint32_t>(src[2]) << 16 |
                     static_cast<std::uint32_t>(src[1]) << 8 | src[0];
    }
    image = std::move(decoded);
    return true;
}

} // namespace VSTGUI
