#include "vstgui/cmoviebutton.h"

#include "vstgui/cbitmap.h"
#include "vstgui/ccontrollistener.h"

namespace VSTGUI
{

CMovieButton::CMovieButton(const CRect& r, CControlListener* l, long t, CCoord frameHeight,
                           CBitmap* bitmap, const CPoint& o)
    : CControl(r, l, t, bitmap)
    , offset(o)
    , heightOfOneImage(frameHeight)
{
}

void CMovieButton::draw(CDrawContext* context)
{
    bounceValue();
    if (background != nullptr)
    {
        CPoint where = offset;
        if (value != 0.f)
            where.y += heightOfOneImage;
        background->draw(context, size, where);
    }
    setDirty(false);
}

CMouseEventResult CMovieButton::onMouseDown(CPoint& where, const long& buttons)
{
    if (!(buttons & kLButton))
        return kMouseEventNotHandled;
    fEntryState = value;
    beginEdit();
    return onMouseMoved(where, buttons);
}

CMouseEventResult CMovieButton::onMouseUp(CPoint&, const long&)
{
    endEdit();
    return kMouseEventHandled;
}

CMouseEventResult CMovieButton::onMouseMoved(CPoint& where, const long& buttons)
{
    if (!(buttons & kLButton))
        return kMouseEventHandled;
    const float before = value;
    if (hitTest(where))
        value = fEntryState == 0.f ? 1.f : 0.f;
    else
        value = fEntryState;
    if (value != before && listener != nullptr)
        listener->valueChanged(this);
    if (isDirty())
        invalid();
    return kMouseEventHandled;
}

} // namespace VSTGUI
