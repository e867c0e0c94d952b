// GdiplusDrawContext: draws through a GDI+ Graphics (of a window's back
// buffer or of an image): pixel for pixel wherever an image's pixels meet
// the surface's one to one, resampled only where they do not.
#pragma once

#include "vstgui/cdrawcontext.h"

namespace Gdiplus
{
class Graphics;
}

namespace VSTGUI
{

class GdiplusDrawContext : public CDrawContext
{
public:
    // Draws through `graphics`, which the caller keeps.
    explicit GdiplusDrawContext(Gdiplus::Graphics& graphics, double scaleFactor = 1.0);

    void setClipRect(const CRect& rect) override;
    void fillRect(const CRect& rect, const CColor& color) override;
    // Blends the bitmap's pixels with their alpha; draws nothing for a bitmap
    // of another back end.
    void drawBitmap(const IPlatformBitmap& bitmap, const CRect& source, const CRect& dest) override;

private:
    Gdiplus::Graphics& graphics;
};

} // namespace VSTGUI
