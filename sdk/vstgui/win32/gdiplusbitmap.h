// GdiplusBitmap: a decoded image held as a GDI+ bitmap, made from PNG or
// Windows bitmap bytes by GDI+'s own decoders. GDI+ runs while any such
// bitmap exists.
#pragma once

#include "vstgui/platform/iplatformbitmap.h"

#include <cstddef>
#include <memory>

namespace Gdiplus
{
class Bitmap;
}

namespace VSTGUI
{

class GdiplusBitmap : public IPlatformBitmap
{
public:
    // Null when GDI+ cannot decode the bytes, or when their header declares an
    // image beyond the toolkit's bounds.
    static std::unique_ptr<GdiplusBitmap> decode(const unsigned char* data, std::size_t size);
    ~GdiplusBitmap() override;

    CCoord getWidth() const override;
    CCoord getHeight() const override;
    Gdiplus::Bitmap* getBitmap() const { return bitmap; }

private:
    explicit GdiplusBitmap(Gdiplus::Bitmap* decoded)
        : bitmap(decoded)
    {
    }

    Gdiplus::Bitmap* bitmap;
};

// GDI+ for as long as one user holds it: started by the first, shut down
// after the last. Bitmaps and frame windows each hold it.
bool acquireGdiplus();
void releaseGdiplus();

} // namespace VSTGUI
