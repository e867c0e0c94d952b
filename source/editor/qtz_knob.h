// QTZ_knob: the Drive knob. A left-button drag always moves it linearly,
// whatever knob mode the host prefers and whether or not Alt is held; a
// control-click restores the default value given to the constructor.
#pragma once

#include "vstgui/canimknob.h"

namespace VSTGUI
{

class QTZ_knob : public CAnimKnob
{
public:
    QTZ_knob(const CRect& size, CControlListener* listener, long tag, float defaultValue,
             long subPixmaps, CCoord heightOfOneImage, CBitmap* background, const CPoint& offset);
    ~QTZ_knob() override;

    CMouseEventResult onMouseDown(CPoint& where, const long& buttons) override;
};

} // namespace VSTGUI
