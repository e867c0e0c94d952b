// CKnob: a control turned by dragging. A left-button drag moves it linearly
// (200 pixels of upward plus rightward travel for the whole range, times
// the zoom factor while Shift is held) when the host's knob mode is linear
// and Alt is not held, or another mode is set and Alt is held; otherwise
// it follows the pointer's angle around its centre, absolutely or (in the
// relative circular mode) from where the press was.
#pragma once

#include "vstgui/ccontrol.h"

namespace VSTGUI
{

class CKnob : public CControl
{
public:
    CKnob(const CRect& size, CControlListener* listener, long tag, CBitmap* background,
          const CPoint& offset = CPoint());

    CMouseEventResult onMouseDown(CPoint& where, const long& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const long& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const long& buttons) override;
    // A tenth of the range per unit of distance, a hundredth with Shift.
    bool onWheel(const CPoint& where, const float& distance, const long& buttons) override;

    void setZoomFactor(float factor) { zoomFactor = factor; }
    float getZoomFactor() const { return zoomFactor; }

protected:
    // Pixels of travel for the whole range in a linear drag.
    static constexpr float kLinearRange = 200.f;

    // The value that the angle of `where` (view coordinates) around the
    // centre stands for: the lower left is the minimum, the lower right
    // the maximum, over 270 degrees through the top.
    float valueFromPoint(const CPoint& where) const;
    long hostKnobMode() const;
    // What a press does: a control-click restores the default value; any
    // other press opens an edit and starts a drag, linear when `linear` (and
    // the left button is down), else around the centre.
    CMouseEventResult beginDrag(CPoint& where, const long& buttons, bool linear);
    void reportChange();

    CPoint offset;
    CPoint firstPoint;
    CPoint lastPoint;
    float fEntryState = 0.f;
    float startValue = 0.f;
    float range = kLinearRange;
    float coef = 0.f;
    float zoomFactor = 1.5f;
    bool modeLinear = false;
    long oldButton = 0;
};

} // namespace VSTGUI
