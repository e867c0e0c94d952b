// CMovieButton: a two-state switch drawn from a strip of two frames, "off"
// above "on". A left-button press toggles it for as long as the pointer
// stays on it; moved off before the release, it keeps its old value.
#pragma once

#include "vstgui/ccontrol.h"

namespace VSTGUI
{

class CMovieButton : public CControl
{
public:
    CMovieButton(const CRect& size, CControlListener* listener, long tag, CCoord heightOfOneImage,
                 CBitmap* background, const CPoint& offset = CPoint());

    // Frame 0 for the value 0, frame 1 for any other (after clamping).
    void draw(CDrawContext* context) override;

    CMouseEventResult onMouseDown(CPoint& where, const long& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const long& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const long& buttons) override;

protected:
    CPoint offset;
    CCoord heightOfOneImage;
    // The value at the press.
    float fEntryState = 0.f;
};

} // namespace VSTGUI
