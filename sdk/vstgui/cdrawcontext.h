// CDrawContext: what the views draw with. A back end implements it over its
// drawing surface: a window, or an image in memory.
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
    virtual ~CDrawContext() = default;

    // Limits all later drawing to `rect` (within the whole surface).
    virtual void setClipRect(const CRect& rect) = 0;
    virtual void fillRect(const CRect& rect, const CColor& color) = 0;
    // Blends the part of `bitmap` that starts at `offset` over `dest`, pixel
    // for pixel (no scaling).
    virtual void drawBitmap(const IPlatformBitmap& bitmap, const CRect& dest,
                            const CPoint& offset) = 0;
};

} // namespace VSTGUI
