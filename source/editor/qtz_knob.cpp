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
    // Linear whatever the host's knob mode and Alt. Without the left button
    // the move changes nothing: the press only opens an edit, which the
    // release closes.
    return beginDrag(where, buttons, true);
}

} // namespace VSTGUI
