#include "vstgui/cbitmap.h"

#include "vstgui/cdrawcontext.h"
#include "vstgui/platform/iplatformbitmap.h"

namespace VSTGUI
{

CBitmap::CBitmap(const char* resourceName)
    : platformBitmap(resourceName != nullptr ? IPlatformBitmap::createFromResource(resourceName)
                                             : nullptr)
{
}

CBitmap::~CBitmap() = default;

CCoord CBitmap::getWidth() const
{
    return platformBitmap ? platformBitmap->getWidth() : 0;
}

CCoord CBitmap::getHeight() const
{
    return platformBitmap ? platformBitmap->getHeight() : 0;
}

void CBitmap::draw(CDrawContext* context, const CRect& dest, const CPoint& offset) const
{
    if (context != nullptr && platformBitmap)
        context->drawBitmap(*platformBitmap, dest, offset);
}

} // namespace VSTGUI
