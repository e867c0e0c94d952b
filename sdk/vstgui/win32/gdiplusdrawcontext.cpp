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

GdiplusDrawContext::GdiplusDrawContext(Gdiplus::Graphics& g)
    : graphics(g)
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
    graphics.SetClip(toRect(rect));
}

void GdiplusDrawContext::fillRect(const CRect& rect, const CColor& color)
{
    Gdiplus::SolidBrush brush(Gdiplus::Color(255, color.red, color.green, color.blue));
    graphics.FillRectangle(&brush, toRect(rect));
}

void GdiplusDrawContext::drawBitmap(const IPlatformBitmap& bitmap, const CRect& dest,
                                    const CPoint& offset)
{
    const auto* gdiplusBitmap = dynamic_cast<const GdiplusBitmap*>(&bitmap);
    if (gdiplusBitmap == nullptr || dest.isEmpty())
        return;
    graphics.DrawImage(gdiplusBitmap->getBitmap(), toRect(dest), static_cast<INT>(offset.x),
                       static_cast<INT>(offset.y), static_cast<INT>(dest.width()),
                       static_cast<INT>(dest.height()), Gdiplus::UnitPixel);
}

} // namespace VSTGUI
