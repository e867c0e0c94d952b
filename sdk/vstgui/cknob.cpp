#include "vstgui/cknob.h"

#include "vstgui/ccontrollistener.h"
#include "vstgui/cframe.h"
#include "vstgui/vstguieditorinterface.h"

#include <cmath>
#include <numbers>

namespace VSTGUI
{

namespace
{

constexpr double kStartAngle = 1.25 * std::numbers::pi; // lower left
constexpr double kRangeAngle = 1.5 * std::numbers::pi;  // clockwise to the lower right
constexpr float kWheelStep = 0.1f;

} // namespace

CKnob::CKnob(const CRect& r, CControlListener* l, long t, CBitmap* bitmap, const CPoint& o)
    : CControl(r, l, t, bitmap)
    , offset(o)
{
}

long CKnob::hostKnobMode() const
{
    if (frame != nullptr && frame->getEditor() != nullptr)
        return frame->getEditor()->getKnobMode();
    return kCircularMode;
}

float CKnob::valueFromPoint(const CPoint& where) const
{
    const double dx = where.x - (size.left + size.right) / 2.0;
    const double dy = (size.top + size.bottom) / 2.0 - where.y;
    double fromStart = kStartAngle - std::atan2(dy, dx);
    fromStart = std::fmod(fromStart + 2 * std::numbers::pi, 2 * std::numbers::pi);
    // In the gap at the bottom the nearer end holds.
    if (fromStart > kRangeAngle)
        fromStart = fromStart - kRangeAngle < 2 * std::numbers::pi - fromStart ? kRangeAngle : 0.0;
    return vmin + static_cast<float>((vmax - vmin) * (fromStart / kRangeAngle));
}

CMouseEventResult CKnob::onMouseDown(CPoint& where, const long& buttons)
{
    const bool linearMode = hostKnobMode() == kLinearMode;
    const bool alt = (buttons & kAlt) != 0;
    return beginDrag(where, buttons, linearMode != alt);
}

CMouseEventResult CKnob::beginDrag(CPoint& where, const long& buttons, bool linear)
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
    if ((buttons & kLButton) && linear)
    {
        if (buttons & kShift)
            range *= zoomFactor;
        lastPoint = where;
        modeLinear = true;
        coef = (vmax - vmin) / range;
    }
    else
    {
        startValue = valueFromPoint(where);
    }
    return onMouseMoved(where, buttons);
}

CMouseEventResult CKnob::onMouseUp(CPoint&, const long&)
{
    endEdit();
    return kMouseEventHandled;
}

CMouseEventResult CKnob::onMouseMoved(CPoint& where, const long& buttons)
{
    if (!(buttons & kLButton) || where == lastPoint)
        return kMouseEventHandled;
    lastPoint = where;
    if (modeLinear)
    {
        const CCoord diff = (firstPoint.y - where.y) + (where.x - firstPoint.x);
        if (buttons != oldButton)
        {
            // A new scale continues from the current value instead of jumping.
            range = kLinearRange;
            if (buttons & kShift)
                range *= zoomFactor;
            const float newCoef = (vmax - vmin) / range;
            fEntryState += diff * (coef - newCoef);
            coef = newCoef;
            oldButton = buttons;
        }
        value = fEntryState + diff * coef;
    }
    else if (hostKnobMode() == kRelativCircularMode)
    {
        value = fEntryState + valueFromPoint(where) - startValue;
    }
    else
    {
        value = valueFromPoint(where);
    }
    bounceValue();
    reportChange();
    return kMouseEventHandled;
}

bool CKnob::onWheel(const CPoint&, const float& distance, const long& buttons)
{
    const float step = (buttons & kShift) ? kWheelStep / 10.f : kWheelStep;
    beginEdit();
    value += distance * step;
    bounceValue();
    reportChange();
    endEdit();
    return true;
}

void CKnob::reportChange()
{
    if (value != oldValue && listener != nullptr)
        listener->valueChanged(this);
    if (isDirty())
        invalid();
}

} // namespace VSTGUI
