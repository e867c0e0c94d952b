// CAnimKnob: a knob drawn as one frame of a strip of equally high frames
// stacked top to bottom, frame 0 for the lowest value.
#pragma once

#include "vstgui/cknob.h"

namespace VSTGUI
{

class IMultiBitmapControl
{
public:
    virtual ~IMultiBitmapControl() = default;

    void setHeightOfOneImage(CCoord height) { heightOfOneImage = height; }
    CCoord getHeightOfOneImage() const { return heightOfOneImage; }
    long getNumSubPixmaps() const { return subPixmaps; }

protected:
    CCoord heightOfOneImage = 0;
    long subPixmaps = 0;
};

class CAnimKnob : public CKnob, public IMultiBitmapControl
{
public:
    // With a strip and a frame height, the number of frames is the strip's
    // height divided by the frame height.
    CAnimKnob(const CRect& size, CControlListener* listener, long tag, long subPixmaps,
              CCoord heightOfOneImage, CBitmap* background, const CPoint& offset = CPoint());
    ~CAnimKnob() override = default;

    // Frame floor(value * (frames - 1)); values below 0 draw the first frame
    // and values above 1 the last.
    void draw(CDrawContext* context) override;
    // The row of the strip where the frame for `v` starts.
    CCoord frameTop(float v) const;
};

} // namespace VSTGUI
