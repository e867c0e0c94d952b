// The window of a CFrame, made by the platform's back end as a child of the
// host's parent window. The back end calls the frame to draw and passes it
// the window's mouse events. It works in the window's own pixels: it draws
// and reports the mouse in view pixels through the frame's scale factor.
#pragma once

#include "vstgui/cdrawcontext.h"
#include "vstgui/cgeometry.h"

#include <memory>

namespace VSTGUI
{

class CFrame;
class IPlatformRunLoop;

class IPlatformFrame
{
public:
    virtual ~IPlatformFrame() = default;

    // Marks a part of the window (in its pixels) for drawing soon (not from
    // within this call).
    virtual void invalidRect(const CRect& rect) = 0;
    // In the window's pixels.
    virtual void setSize(CCoord width, CCoord height) = 0;
    // What the window shows before it is drawn, where it has grown.
    virtual void setBackgroundColor(const CColor& color) = 0;
    // Called at each refresh tick: draws what is pending.
    virtual void idle() = 0;
    // Draws what is pending now, if the window is on the screen, and returns
    // once the screen shows it; a window not shown yet is drawn when it is.
    virtual void drawNow() = 0;
    // The loop that delivers the window's events from now on (null: none).
    virtual void setRunLoop(IPlatformRunLoop* runLoop) = 0;

    // The window for `frame` (size: in its pixels) inside `parent`, or null
    // when it cannot be made. `runLoop` may be null: the window then exists
    // but receives no events.
    static std::unique_ptr<IPlatformFrame> create(CFrame* frame, const CRect& size, void* parent,
                                                  IPlatformRunLoop* runLoop);
};

} // namespace VSTGUI
