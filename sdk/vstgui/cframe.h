// CFrame: the editor's window. It owns its views and draws them over its
// background; `idle` redraws the views that changed since they were last
// drawn. A press goes to the view under the pointer, and the moves and the
// release that follow go to the view that took the press.
//
// Made with a parent window, it opens a child window of it through the
// platform's back end; without one (or when that fails) it has no window
// and draws only when asked to, for instance into an image.
//
// Its size, its views and the mouse are in view pixels. At a display scale
// the window has that many pixels per view pixel; it may also be made larger
// than the frame (by the host or by the parent), and whatever the frame does
// not cover is painted in the frame's colour.
#pragma once

#include "vstgui/cbaseobject.h"
#include "vstgui/cdrawcontext.h"
#include "vstgui/cmouseevent.h"
#include "vstgui/cgeometry.h"

#include <memory>
#include <vector>

namespace VSTGUI
{

class CBitmap;
class CDrawContext;
class CView;
class IPlatformFrame;
class IPlatformRunLoop;
class VSTGUIEditorInterface;

class CFrame : public CBaseObject
{
public:
    CFrame(const CRect& size, void* systemWindow, VSTGUIEditorInterface* editor);
    // Forgets the views and the background and closes the window.
    ~CFrame() override;

    // Takes over the caller's reference to `view`; false (view forgotten) for null.
    bool addView(CView* view);
    // Holds its own reference to `bitmap` (may be null).
    void setBackground(CBitmap* bitmap);
    CBitmap* getBackground() const { return background; }
    // Painted wherever the background bitmap does not reach (black unless set).
    void setBackgroundColor(const CColor& color);
    const CColor& getBackgroundColor() const { return backgroundColor; }

    // Draws everything that lies in `updateRect`: background, then the views.
    void drawRect(CDrawContext* context, const CRect& updateRect);
    // Asks the window to redraw `rect` soon.
    void invalidRect(const CRect& rect);
    // Invalidates every dirty view and lets the window draw.
    void idle();
    // Draws the window now rather than at its next event, so that an editor
    // just opened shows its controls when the host's call returns.
    void drawNow();

    CMouseEventResult onMouseDown(CPoint& where, const long& buttons);
    CMouseEventResult onMouseUp(CPoint& where, const long& buttons);
    CMouseEventResult onMouseMoved(CPoint& where, const long& buttons);
    // To the view under the pointer's last known position.
    bool onWheel(const float& distance, const long& buttons);
    long onKeyDown(long key);
    long onKeyUp(long key);

    // The loop that delivers the window's events from now on (null: none).
    void setRunLoop(IPlatformRunLoop* runLoop);
    // The frame's size in view pixels; the window follows at the scale.
    bool setSize(CCoord width, CCoord height);
    // The window's size in its own pixels, as a host sets it; the frame
    // takes the view size that it shows at the scale.
    bool setWindowSize(CCoord width, CCoord height);
    // Window pixels per view pixel; the window is resized to match. False
    // (nothing changed) unless `factor` is positive and finite.
    bool setScaleFactor(double factor);
    double getScaleFactor() const { return scaleFactor; }
    CCoord getWidth() const { return size.width(); }
    CCoord getHeight() const { return size.height(); }
    const CRect& getViewSize() const { return size; }
    VSTGUIEditorInterface* getEditor() const { return editor; }
    bool hasWindow() const { return platformFrame != nullptr; }
    const std::vector<CView*>& getViews() const { return views; }

private:
    CView* viewAt(const CPoint& where) const;

    CRect size;
    double scaleFactor = 1.0;
    VSTGUIEditorInterface* editor;
    CBitmap* background = nullptr;
    CColor backgroundColor;
    std::vector<CView*> views;
    CView* mouseDownView = nullptr;
    CPoint lastMouse;
    std::unique_ptr<IPlatformFrame> platformFrame;
};

} // namespace VSTGUI
