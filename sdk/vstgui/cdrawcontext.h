// CDrawContext: what the views draw with. A back end implements it over its
// drawing surface: a window, or an image in memory. The views draw in view
// coordinates; the context maps them onto the surface's pixels at its
// display scale (scaledRect for images, covering pixels for the rest).
#pragma once

#include "vstgui/cgeometry.h"

namespace VSTGUI
{

class IPlatformBitmap;

struct CColor
{
    unsigned char red = 0;
    unsigned char green = 0;
    unsigned char blue = 0;
};

class CDrawContext
{
public:
    explicit CDrawContext(double scaleFactor = 1.0)
        : scaleFactor(scaleFactor)
    {
    }
    virtual ~CDrawContext() = default;

    // Surface pixels per view pixel.
    double getScaleFactor() const { return scaleFactor; }

    // Limits all later drawing to `rect` (within the whole surface).
    virtual void setClipRect(const CRect& rect) = 0;
    virtual void fillRect(const CRect& rect, const CColor& color) = 0;
    // Blends `source`, a rectangle of the bitmap's own pixels, over `dest`:
    // pixel for pixel when `dest` covers as many surface pixels as `source`
    // holds, resampled smoothly otherwise.
    virtual void drawBitmap(const IPlatformBitmap& bitmap, const CRect& source,
                            const CRect& dest) = 0;

private:
    double scaleFactor;
};

} // namespace VSTGUI
