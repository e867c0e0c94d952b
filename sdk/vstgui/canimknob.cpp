#include "vstgui/canimknob.h"

#include "vstgui/cbitmap.h"

namespace VSTGUI
{

CAnimKnob::CAnimKnob(const CRect& r, CControlListener* l, long t, long frames, CCoord frameHeight,
                     CBitmap* bitmap, const CPoint& o)
    : CKnob(r, l, t, bitmap, o)
{
    heightOfOneImage = frameHeight;
    subPixmaps = frames;
    if (bitmap != nullptr && frameHeight > 0)
        subPixmaps = bitmap->getHeight() / frameHeight;
}

CCoord CAnimKnob::frameTop(float v) const
{
    if (heightOfOneImage <= 0 || subPixmaps <= 0 || !(v >= 0.f))
        return 0;
    const CCoord last = heightOfOneImage * (subPixmaps - 1);
    // A value above the range would read past the strip's last frame.
    if (v >= 1.f)
        return last;
    const auto top = static_cast<CCoord>(v * static_cast<float>(last));
    return top - top % heightOfOneImage;
}

void CAnimKnob::draw(CDrawContext* context)
{
    if (background != nullptr && heightOfOneImage > 0)
    {
        const CPoint where(offset.x, offset.y + frameTop(value));
        background->draw(context, size, where);
    }
    setDirty(false);
}

} // namespace VSTGUI
