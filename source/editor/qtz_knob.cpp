#include "editor/qtz_knob.h"

namespace VSTGUI
{

QTZ_knob::QTZ_knob(const CRect& r, CControlListener* l, long t, float defaultValue, long frames,
                   CCoord frameHeight, CBitmap* bitmap, const CPoint& o)
    : CAnimKnob(r, l, t, frames, frameHeight, bitmap, o)
{
    setDefaultValue(defaultValue);
}

QTZ_knob::~QTZ_knob() = default;

CMouseEventResult QTZ_knob::onMouseDown(CPoint& where, const long& buttons)
{
    beginEdit();
    if (checkDefaultValue(buttons))
    {
        endEdit();
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    }
    firstPoint = where;
    lastPoint = CPoint(-1, -1);
    modeLinear = false;
    fEntryState = value;
    range = kLinearRange;
    coef = (vmax - vmin) / range;
    oldButton = buttons;
    if (buttons & kLButton)
    {
        if (buttons & kShift)
            range *= zoomFactor;
        lastPoint = where;
        modeLinear = true;
        coef = (vmax - vmin) / range;
    }
    // Without the left button the move changes nothing: the press only opens
    // an edit, which the release closes.
    return onMouseMoved(where, buttons);
}

} // namespace VSTGUI
