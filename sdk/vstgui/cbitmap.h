// CBitmap: an image loaded by resource name. A name that finds no resource,
// or bytes that do not decode, give a bitmap of 0 x 0 pixels that draws nothing.
//
// Besides the image it was made from (its size is the bitmap's size in view
// pixels), a bitmap may hold the same picture drawn for higher display
// scales. Drawing at a scale uses the one made for the nearest scale at or
// above it (the largest one above all of them), so that the picture stays
// sharp where the surface has more pixels than the view. Those pictures are
// decoded when a drawing first needs them, so that an editor shown at one
// scale never holds the others; one that then fails to decode gives way to
// the next one that the rule allows. Bitmaps of the same resource share
// one decoded image (sharedimages.h).
#pragma once

#include "vstgui/cbaseobject.h"
#include "vstgui/cgeometry.h"

#include <memory>
#include <string>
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
    // `resourceName`; false, and nothing added, when the resource is not
    // there or declares a size too large to decode, when the bitmap itself
    // did not load, or when `scale` is not above 1.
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
        std::shared_ptr<const IPlatformBitmap> image; // null until decoded
        std::string resourceName;                     // empty once decoded or failed
    };
    const ScaledImage* imageFor(double scaleFactor) const;
    // The image at index, decoded now if it was not; false if it cannot be.
    bool decoded(std::size_t index) const;

    // Ascending by scale; the first, at 1, is the one the bitmap was made
    // from, decoded at once. Decoding on first use changes no observable state.
    mutable std::vector<ScaledImage> images;
};

} // namespace VSTGUI
