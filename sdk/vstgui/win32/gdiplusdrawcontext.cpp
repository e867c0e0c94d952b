#include "vstgui/win32/gdiplusdrawcontext.h"

#include "vstgui/win32/gdiplusbitmap.h"

#include <windows.h>

#include <gdiplus.h>

namespace VSTGUI
{

namespace
{

Gdiplus::Rect toRect(const CRect& r)
{
    return Gdiplus::Rect(static_cast<INT>(r.left), static_cast<INT>(r.top),
                         static_cast<INT>(r.width()), static_cast<INT>(r.height()));
}

} // namespace

GdiplusDrawContext::GdiplusDrawContext(Gdiplus::Graphics& g, double scaleFactor)
    : CDrawContext(scaleFactor)
    , graphics(g)
{
    // Whole pixels map onto whole pixels: images are copied and blended as
    // they are, never resampled.
    graphics.SetInterpolationMode(Gdiplus::InterpolationModeNearestNeighbor);
    graphics.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
    graphics.SetSmoothingMode(Gdiplus::SmoothingModeNone);
    graphics.SetCompositingMode(Gdiplus::CompositingModeSourceOver);
}

void GdiplusDrawContext::setClipRect(const CRect& rect)
{
    graphics.SetClip(toRect(windowPixelsCovering(rect, getScaleFactor())));
}

void GdiplusDrawContext::fillRect(const CRect& rect, const CColor& color)
{
    Gdiplus::SolidBrush brush(Gdiplus::Color(255, color.red, color.green, color.blue));
    graphics.FillRectangle(&brush, toRect(windowPixelsCovering(rect, getScaleFactor())));
}

void GdiplusDrawContext::drawBitmap(const IPlatformBitmap& bitmap, const CRect& source,
                                    const CRect& dest)
{
    const auto* gdiplusBitmap = dynamic_cast<const GdiplusBitmap*>(&bitmap);
    const CRect pixels = scaledRect(dest, getScaleFactor());
    if (gdiplusBitmap == nullptr || pixels.isEmpty() || source.isEmpty())
        return;
    const bool oneToOne = pixels.width() == source.width() && pixels.height() == source.height();
    graphics.SetInterpolationMode(oneToOne ? Gdiplus::InterpolationModeNearestNeighbor
                                           : Gdiplus::InterpolationModeHighQualityBilinear);
    graphics.DrawImage(gdiplusBitmap->getBitmap(), toRect(pixels), static_cast<INT>(source.left),
                       static_cast<INT>(source.top), static_cast<INT>(source.width()),
                       static_cast<INT>(source.height()), Gdiplus::UnitPixel);
}

} // namespace VSTGUI
