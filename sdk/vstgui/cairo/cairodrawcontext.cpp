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
    addRect(cr, windowPixelsCovering(rect, getScaleFactor()));
    cairo_clip(cr);
}

void CairoDrawContext::fillRect(const CRect& rect, const CColor& color)
{
    cairo_set_source_rgb(cr, color.red / 255.0, color.green / 255.0, color.blue / 255.0);
    addRect(cr, windowPixelsCovering(rect, getScaleFactor()));
    cairo_fill(cr);
}

void CairoDrawContext::drawBitmap(const IPlatformBitmap& bitmap, const CRect& source,
                                  const CRect& dest)
{
    const auto* cairoBitmap = dynamic_cast<const CairoBitmap*>(&bitmap);
    const CRect pixels = scaledRect(dest, getScaleFactor());
    if (cairoBitmap == nullptr || pixels.isEmpty() || source.isEmpty())
        return;
    if (pixels.width() == source.width() && pixels.height() == source.height())
    {
        // Whole-pixel placement copies and blends the pixels as they are.
        cairo_set_source_surface(cr, cairoBitmap->getSurface(),
                                 static_cast<double>(pixels.left - source.left),
                                 static_cast<double>(pixels.top - source.top));
        addRect(cr, pixels);
        cairo_fill(cr);
        return;
    }
    cairo_save(cr);
    addRect(cr, pixels);
    cairo_clip(cr);
    cairo_translate(cr, static_cast<double>(pixels.left), static_cast<double>(pixels.top));
    cairo_scale(cr, static_cast<double>(pixels.width()) / static_cast<double>(source.width()),
                static_cast<double>(pixels.height()) / static_cast<double>(source.height()));
    cairo_set_source_surface(cr, cairoBitmap->getSurface(), -static_cast<double>(source.left),
                             -static_cast<double>(source.top));
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
}

} // namespace VSTGUI
