// CairoBitmap: a decoded image held as a cairo image surface (32-bit
// premultiplied ARGB), made from PNG or Windows bitmap bytes.
#pragma once

#include "vstgui/platform/iplatformbitmap.h"

#include <cairo.h>

#include <cstddef>
#include <memory>

namespace VSTGUI
{

class CairoBitmap : public IPlatformBitmap
{
public:
    // Null when the bytes are neither a PNG nor a bitmap that decodes, or
    // when their header declares an image beyond the toolkit's bounds.
    static std::unique_ptr<CairoBitmap> decode(const unsigned char* data, std::size_t size);
    ~CairoBitmap() override;

    CCoord getWidth() const override;
    CCoord getHeight() const override;
    cairo_surface_t* getSurface() const { return surface; }

private:
    explicit CairoBitmap(cairo_surface_t* imageSurface)
        : surface(imageSurface)
    {
    }

    cairo_surface_t* surface;
};

} // namespace VSTGUI
