#include "vstgui/cbitmap.h"

#include "vstgui/cdrawcontext.h"
#include "vstgui/platform/iplatformbitmap.h"

#include <algorithm>
#include <new>

namespace VSTGUI
{

CBitmap::CBitmap(const char* resourceName)
{
    std::unique_ptr<IPlatformBitmap> image =
        resourceName != nullptr ? IPlatformBitmap::createFromResource(resourceName) : nullptr;
    if (image)
        images.push_back({1.0, std::move(image)});
}

CBitmap::~CBitmap() = default;

CCoord CBitmap::getWidth() const
{
    return isLoaded() ? images.front().image->getWidth() : 0;
}

CCoord CBitmap::getHeight() const
{
    return isLoaded() ? images.front().image->getHeight() : 0;
}

bool CBitmap::addScaledImage(const char* resourceName, double scale)
{
    if (!isLoaded() || resourceName == nullptr || !(scale > 1.0))
        return false;
    std::unique_ptr<IPlatformBitmap> image = IPlatformBitmap::createFromResource(resourceName);
    if (!image || image->getWidth() <= 0 || image->getHeight() <= 0)
        return false;
    const auto at = std::find_if(images.begin(), images.end(),
                                 [scale](const ScaledImage& i) { return i.scale >= scale; });
    try
    {
        if (at != images.end() && at->scale == scale)
            at->image = std::move(image);
        else
            images.insert(at, ScaledImage{scale, std::move(image)});
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
    return true;
}

const CBitmap::ScaledImage* CBitmap::imageFor(double scaleFactor) const
{
    if (!isLoaded())
        return nullptr;
    for (const ScaledImage& image : images)
    {
        if (image.scale >= scaleFactor)
            return &image;
    }
    return &images.back();
}

double CBitmap::imageScaleFor(double scaleFactor) const
{
    const ScaledImage* image = imageFor(scaleFactor);
    return image != nullptr ? image->scale : 1.0;
}

void CBitmap::draw(CDrawContext* context, const CRect& dest, const CPoint& offset) const
{
    if (context == nullptr)
        return;
    const ScaledImage* chosen = imageFor(context->getScaleFactor());
    if (chosen == nullptr)
        return;
    // The image's own pixels per view pixel, along each axis: a strip of
    // frames drawn for a scale has whole-pixel frames, so its height need not
    // be the view height times the scale exactly.
    const IPlatformBitmap& image = *chosen->image;
    const double across = static_cast<double>(image.getWidth()) / static_cast<double>(getWidth());
    const double down = static_cast<double>(image.getHeight()) / static_cast<double>(getHeight());
    const auto inPixels = [](CCoord c, double ratio)
    {
        return std::lround(static_cast<double>(c) * ratio);
    };
    const CCoord left = inPixels(offset.x, across);
    const CCoord top = inPixels(offset.y, down);
    const CRect source(left, top, left + inPixels(dest.width(), across),
                       top + inPixels(dest.height(), down));
    context->drawBitmap(image, source, dest);
}

} // namespace VSTGUI
