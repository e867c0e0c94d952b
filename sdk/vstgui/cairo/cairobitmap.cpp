#include "vstgui/cairo/cairobitmap.h"

#include "vstgui/bmpdecoder.h"
#include "vstgui/imagebounds.h"
#include "vstgui/linux/linuxresources.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace VSTGUI
{

namespace
{

constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

struct ByteReader
{
    const unsigned char* data;
    std::size_t left;
};

cairo_status_t readBytes(void* closure, unsigned char* out, unsigned int length)
{
    auto* reader = static_cast<ByteReader*>(closure);
    if (length > reader->left)
        return CAIRO_STATUS_READ_ERROR;
    std::memcpy(out, reader->data, length);
    reader->data += length;
    reader->left -= length;
    return CAIRO_STATUS_SUCCESS;
}

cairo_surface_t* decodePng(const unsigned char* data, std::size_t size)
{
    ByteReader reader{data, size};
    return cairo_image_surface_create_from_png_stream(&readBytes, &reader);
}

cairo_surface_t* decodeBitmap(const unsigned char* data, std::size_t size)
{
    DecodedImage image;
    if (!decodeBmp(data, size, image))
        return nullptr;
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width, image.height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
        return surface;
    cairo_surface_flush(surface);
    unsigned char* rows = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < image.height; ++y)
        std::memcpy(rows + static_cast<std::size_t>(y) * stride,
                    image.pixels.data() + static_cast<std::size_t>(y) * image.width,
                    static_cast<std::size_t>(image.width) * sizeof(std::uint32_t));
    cairo_surface_mark_dirty(surface);
    return surface;
}

} // namespace

std::unique_ptr<CairoBitmap> CairoBitmap::decode(const unsigned char* data, std::size_t size)
{
    if (data == nullptr || !declaredSizeFits(data, size))
        return nullptr;
    const bool png =
        size >= sizeof kPngSignature && std::memcmp(data, kPngSignature, sizeof kPngSignature) == 0;
    cairo_surface_t* surface = png ? decodePng(data, size) : decodeBitmap(data, size);
    if (surface == nullptr)
        return nullptr;
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
    {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    std::unique_ptr<CairoBitmap> bitmap(new (std::nothrow) CairoBitmap(surface));
    if (!bitmap)
        cairo_surface_destroy(surface);
    return bitmap;
}

CairoBitmap::~CairoBitmap()
{
    cairo_surface_destroy(surface);
}

CCoord CairoBitmap::getWidth() const
{
    return cairo_image_surface_get_width(surface);
}

CCoord CairoBitmap::getHeight() const
{
    return cairo_image_surface_get_height(surface);
}

std::unique_ptr<IPlatformBitmap> IPlatformBitmap::createFromResource(const char* name)
{
    std::vector<unsigned char> bytes;
    if (!readResource(name, bytes))
        return nullptr;
    return CairoBitmap::decode(bytes.data(), bytes.size());
}

} // namespace VSTGUI
