#include "vstgui/cairo/cairodrawcontext.h"

#include "vstgui/cairo/cairobitmap.h"

namespace VSTGUI
{

namespace
{

void addRect(cairo_t* cr, const CRect& r)
{
    cairo_rectangle(cr, static_cast<double>(r.left), static_cast<double>(r.top),
                    static_cast<double>(r.width()), static_cast<double>(r.height()));
}

} // namespace

void CairoDrawContext::setClipRect(const CRect& rect)
{
    cairo_reset_clip(cr);
    addRect(cr, rect);
    cairo_clip(cr);
}

void CairoDrawContext::fillRect(const CRect& rect, const CColor& color)
{
    cairo_set_source_rgb(cr, color.red / 255.0, color.green / 255.0, color.blue / 255.0);
    addRect(cr, rect);
    cairo_fill(cr);
}

void CairoDrawContext::drawBitmap(const IPlatformBitmap& bitmap, const CRect& dest,
                                  const CPoint& offset)
{
    const auto* cairoBitmap = dynamic_cast<const CairoBitmap*>(&bitmap);
    if (cairoBitmap == nullptr || dest.isEmpty())
        return;
    // Whole-pixel placement copies and blends the pixels as they are.
    cairo_set_source_surface(cr, cairoBitmap->getSurface(),
                             static_cast<double>(dest.left - offset.x),
                             static_cast<double>(dest.top - offset.y));
    addRect(cr, dest);
    cairo_fill(cr);
}

} // namespace VSTGUI
