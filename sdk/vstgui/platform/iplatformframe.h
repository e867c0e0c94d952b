// The window of a CFrame, made by the platform's back end as a child of the
// host's parent window. The back end calls the frame to draw and passes it
// the window's mouse events.
#pragma once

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

    // Marks a part of the window for drawing soon (not from within this call).
    virtual void invalidRect(const CRect& rect) = 0;
    virtual void setSize(CCoord width, CCoord height) = 0;
    // Called at each refresh tick: draws what is pending.
    virtual void idle() = 0;
    // The loop that delivers the window's events from now on (null: none).
    virtual void setRunLoop(IPlatformRunLoop* runLoop) = 0;

    // The window for `frame` (size: its rectangle) inside `parent`, or null
    // when it cannot be made. `runLoop` may be null: the window then exists
    // but receives no events.
    static std::unique_ptr<IPlatformFrame> create(CFrame* frame, const CRect& size, void* parent,
                                                  IPlatformRunLoop* runLoop);
};

} // namespace VSTGUI
