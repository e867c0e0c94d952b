// CairoDrawContext: draws onto any cairo surface (a window's or an image).
#pragma once

#include "vstgui/cdrawcontext.h"

#include <cairo.h>

namespace VSTGUI
{

class CairoDrawContext : public CDrawContext
{
public:
    // Draws through `cr`, which the caller keeps, `scaleFactor` surface
    // pixels to the view pixel (cr itself unscaled).
    explicit CairoDrawContext(cairo_t* cr, double scaleFactor = 1.0)
        : CDrawContext(scaleFactor)
        , cr(cr)
    {
    }

    void setClipRect(const CRect& rect) override;
    void fillRect(const CRect& rect, const CColor& color) override;
    // Draws nothing for a bitmap of another back end.
    void drawBitmap(const IPlatformBitmap& bitmap, const CRect& source, const CRect& dest) override;

private:
    cairo_t* cr;
};

} // namespace VSTGUI
