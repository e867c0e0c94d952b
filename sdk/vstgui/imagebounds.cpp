#include "vstgui/imagebounds.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace VSTGUI
{

namespace
{

constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// The signature, then the first chunk, which must be IHDR: its length, its
// type, then width and height as big-endian 32-bit numbers.
constexpr std::size_t kPngSizeEnd = 24;
constexpr std::size_t kBmpSizeEnd = 26;
static_assert(kPngSizeEnd <= kDeclaredSizeEnd && kBmpSizeEnd <= kDeclaredSizeEnd);

std::uint32_t bigEndian32(const unsigned char* p)
{
    return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
           static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

std::uint32_t littleEndian32(const unsigned char* p)
{
    return static_cast<std::uint32_t>(p[3]) << 24 | static_cast<std::uint32_t>(p[2]) << 16 |
           static_cast<std::uint32_t>(p[1]) << 8 | p[0];
}

std::atomic<int> largestWidth{0};
std::atomic<int> largestHeight{0};

bool fits(std::int64_t width, std::int64_t height)
{
    return width <= largestWidth.load() && height <= largestHeight.load();
}

} // namespace

void setLargestImage(ImageBounds bounds)
{
    largestWidth = std::max(bounds.width, 0);
    largestHeight = std::max(bounds.height, 0);
}

ImageBounds largestImage()
{
    return {largestWidth.load(), largestHeight.load()};
}

bool declaredSizeFits(const unsigned char* data, std::size_t size)
{
    if (data == nullptr)
        return true;
    if (size >= sizeof kPngSignature && std::memcmp(data, kPngSignature, sizeof kPngSignature) == 0)
        return size >= kPngSizeEnd && std::memcmp(data + 12, "IHDR", 4) == 0 &&
               fits(bigEndian32(data + 16), bigEndian32(data + 20));
    if (size >= kBmpSizeEnd && data[0] == 'B' && data[1] == 'M')
    {
        // A negative height stores the rows top-down.
        const auto width = static_cast<std::int32_t>(littleEndian32(data + 18));
        const auto height = static_cast<std::int32_t>(littleEndian32(data + 22));
        return fits(std::llabs(width), std::llabs(height));
    }
    return true;
}

} // namespace VSTGUI
