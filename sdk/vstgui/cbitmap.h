// CBitmap: an image loaded by resource name. A name that finds no resource,
// or bytes that do not decode, give a bitmap of 0 x 0 pixels that draws nothing.
//
// Besides the image it was made from (its size is the bitmap's size in view
// pixels), a bitmap may hold the same picture drawn for higher display
// scales. Drawing at a scale uses the one made for the nearest scale at or
// above it (the largest one above all of them), so that the picture stays
// sharp where the surface has more pixels than the view.
#pragma once

#include "vstgui/cbaseobject.h"
#include "vstgui/cgeometry.h"

#include <memory>
#include <vector>

namespace VSTGUI
{

class CDrawContext;
class IPlatformBitmap;

class CBitmap : public CBaseObject
{
public:
    explicit CBitmap(const char* resourceName);
    ~CBitmap() override;

    CCoord getWidth() const;
    CCoord getHeight() const;
    bool isLoaded() const { return !images.empty() && images.front().image != nullptr; }

    // Adds the picture drawn for `scale` (above 1) from the resource
    // `resourceName`; false, and nothing added, when it does not load, when
    // the bitmap itself did not, or when `scale` is not above 1.
    bool addScaledImage(const char* resourceName, double scale);
    // The scale of the image that drawing at `scaleFactor` uses.
    double imageScaleFor(double scaleFactor) const;

    // Draws the part of the picture that starts at `offset` into `dest`
    // (both in view pixels).
    void draw(CDrawContext* context, const CRect& dest, const CPoint& offset = CPoint()) const;

private:
    struct ScaledImage
    {
        double scale;
        std::unique_ptr<IPlatformBitmap> image;
    };
    const ScaledImage* imageFor(double scaleFactor) const;

    // Ascending by scale; the first, at 1, is the one the bitmap was made from.
    std::vector<ScaledImage> images;
};

} // namespace VSTGUI
