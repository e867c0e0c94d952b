// CView: a rectangle of the frame that draws itself and may take mouse,
// wheel and key events. The frame that holds it owns it.
#pragma once

#include "vstgui/cbaseobject.h"
#include "vstgui/cmouseevent.h"
#include "vstgui/cgeometry.h"

namespace VSTGUI
{

class CDrawContext;
class CFrame;

class CView : public CBaseObject
{
public:
    explicit CView(const CRect& size);

    virtual void draw(CDrawContext* context);

    // `buttons` holds the mouse buttons and modifiers (CButton flags).
    virtual CMouseEventResult onMouseDown(CPoint& where, const long& buttons);
    virtual CMouseEventResult onMouseUp(CPoint& where, const long& buttons);
    virtual CMouseEventResult onMouseMoved(CPoint& where, const long& buttons);
    // True when the view used the wheel.
    virtual bool onWheel(const CPoint& where, const float& distance, const long& buttons);
    // The key's character, or -1 when the view does not use it.
    virtual long onKeyDown(long key);
    virtual long onKeyUp(long key);

    // The edges count as inside.
    virtual bool hitTest(const CPoint& where) const { return size.pointInside(where); }

    // Whether the view needs drawing.
    virtual bool isDirty() const { return dirty; }
    virtual void setDirty(bool value = true) { dirty = value; }

    // Asks the frame to draw the view's rectangle soon.
    void invalid();

    const CRect& getViewSize() const { return size; }
    CFrame* getFrame() const { return frame; }
    // Set by the frame that takes the view.
    void setFrame(CFrame* owner) { frame = owner; }

protected:
    CRect size;
    CFrame* frame = nullptr;
    bool dirty = true;
};

} // namespace VSTGUI
