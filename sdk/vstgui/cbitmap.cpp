#include "vstgui/cbitmap.h"

#include "vstgui/cdrawcontext.h"
#include "vstgui/platform/iplatformbitmap.h"
#include "vstgui/sharedimages.h"

#include <algorithm>
#include <new>

namespace VSTGUI
{

CBitmap::CBitmap(const char* resourceName)
{
    std::shared_ptr<const IPlatformBitmap> image = sharedImage(resourceName);
    if (image)
        images.push_back({1.0, std::move(image), std::string()});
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
    if (!isLoaded() || resourceName == nullptr || !(scale > 1.0) ||
        !IPlatformBitmap::resourceMayDecode(resourceName))
        return false;
    const auto at = std::find_if(images.begin(), images.end(),
                                 [scale](const ScaledImage& i) { return i.scale >= scale; });
    try
    {
        if (at != images.end() && at->scale == scale)
        {
            at->image = nullptr;
            at->resourceName = resourceName;
        }
        else
            images.insert(at, ScaledImage{scale, nullptr, resourceName});
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
    return true;
}

bool CBitmap::decoded(std::size_t index) const
{
    ScaledImage& entry = images[index];
    if (!entry.image && !entry.resourceName.empty())
    {
        std::shared_ptr<const IPlatformBitmap> image = sharedImage(entry.resourceName.c_str());
        if (image && image->getWidth() > 0 && image->getHeight() > 0)
            entry.image = std::move(image);
        entry.resourceName.clear();
    }
    return entry.image != nullptr;
}

const CBitmap::ScaledImage* CBitmap::imageFor(double scaleFactor) const
{
    if (!isLoaded())
        return nullptr;
    // The nearest at or above the factor, then the larger ones, then the
    // smaller ones from the largest down; the first, at 1, always decodes.
    const auto above =
        std::find_if(images.begin(), images.end(),
                     [scaleFactor](const ScaledImage& i) { return i.scale >= scaleFactor; });
    const std::size_t first = static_cast<std::size_t>(above - images.begin());
    for (std::size_t i = first; i < images.size(); ++i)
        if (decoded(i))
            return &images[i];
    for (std::size_t i = first; i-- > 0;)
        if (decoded(i))
            return &images[i];
    return &images.front();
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
