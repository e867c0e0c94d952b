// CBitmap: an image loaded by resource name. A name that finds no resource,
// or bytes that do not decode, give a bitmap of 0 x 0 pixels that draws nothing.
#pragma once

#include "vstgui/cbaseobject.h"
#include "vstgui/cgeometry.h"

#include <memory>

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
    bool isLoaded() const { return platformBitmap != nullptr; }

    // Draws the part of the image that starts at `offset` into `dest`.
    void draw(CDrawContext* context, const CRect& dest, const CPoint& offset = CPoint()) const;

private:
    std::unique_ptr<IPlatformBitmap> platformBitmap;
};

} // namespace VSTGUI
