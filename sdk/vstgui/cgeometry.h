// Points and rectangles in view pixels: x grows to the right, y downwards,
// the origin at the top-left corner of the frame.
#pragma once

#include <cmath>

namespace VSTGUI
{

using CCoord = long;

struct CPoint
{
    CCoord x = 0;
    CCoord y = 0;

    constexpr CPoint() = default;
    constexpr CPoint(CCoord px, CCoord py)
        : x(px)
        , y(py)
    {
    }

    constexpr CPoint& offset(CCoord dx, CCoord dy)
    {
        x += dx;
        y += dy;
        return *this;
    }

    constexpr bool operator==(const CPoint&) const = default;
};

struct CRect
{
    CCoord left = 0;
    CCoord top = 0;
    CCoord right = 0;
    CCoord bottom = 0;

    constexpr CRect() = default;
    constexpr CRect(CCoord l, CCoord t, CCoord r, CCoord b)
        : left(l)
        , top(t)
        , right(r)
        , bottom(b)
    {
    }

    constexpr CCoord width() const { return right - left; }
    constexpr CCoord height() const { return bottom - top; }
    constexpr bool isEmpty() const { return right <= left || bottom <= top; }

    constexpr CRect& offset(CCoord dx, CCoord dy)
    {
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
        return *this;
    }

    // The edges count as inside: a point on the right or bottom edge hits.
    constexpr bool pointInside(const CPoint& p) const
    {
        return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom;
    }

    constexpr bool intersects(const CRect& r) const
    {
        return left < r.right && r.left < right && top < r.bottom && r.top < bottom;
    }

    // The smallest rectangle holding both; an empty rectangle adds nothing.
    constexpr CRect& unite(const CRect& r)
    {
        if (r.isEmpty())
            return *this;
        if (isEmpty())
            return *this = r;
        left = r.left < left ? r.left : left;
        top = r.top < top ? r.top : top;
        right = r.right > right ? r.right : right;
        bottom = r.bottom > bottom ? r.bottom : bottom;
        return *this;
    }

    constexpr bool operator==(const CRect&) const = default;
};

// A length of the view at a display scale, in the window's pixels: the
// nearest whole pixel, halves away from zero. Images drawn for a scale have
// their sizes made by the same rule, so that they fill what they cover.
inline CCoord scaledLength(CCoord length, double scale)
{
    return std::lround(static_cast<double>(length) * scale);
}

// A rectangle of the view in the window's pixels: its origin and its size
// each scaled, so that a control keeps its image's size wherever it sits.
inline CRect scaledRect(const CRect& r, double scale)
{
    const CCoord left = scaledLength(r.left, scale);
    const CCoord top = scaledLength(r.top, scale);
    return CRect(left, top, left + scaledLength(r.width(), scale),
                 top + scaledLength(r.height(), scale));
}

// The window's pixels that a rectangle of the view touches, and the
// rectangle of the view that covers a rectangle of window pixels.
inline CRect windowPixelsCovering(const CRect& r, double scale)
{
    const auto down = [scale](CCoord c)
    {
        return static_cast<CCoord>(std::floor(c * scale));
    };
    const auto up = [scale](CCoord c)
    {
        return static_cast<CCoord>(std::ceil(c * scale));
    };
    return CRect(down(r.left), down(r.top), up(r.right), up(r.bottom));
}

inline CRect viewRectCovering(const CRect& r, double scale)
{
    const auto down = [scale](CCoord c)
    {
        return static_cast<CCoord>(std::floor(c / scale));
    };
    const auto up = [scale](CCoord c)
    {
        return static_cast<CCoord>(std::ceil(c / scale));
    };
    return CRect(down(r.left), down(r.top), up(r.right), up(r.bottom));
}

} // namespace VSTGUI
