// Win32Frame: a CFrame's window on Windows, a child window of the host's
// HWND, drawn with GDI+ through a back buffer. Windows delivers its messages
// through the thread's message loop; during a drag the window captures the
// mouse, so that the moves and the release reach the control that took the
// press even outside the window. Losing the capture ends the drag. A change
// of the monitor's DPI (per-monitor awareness) goes to the editor as a new
// display scale.
#pragma once

#include "vstgui/platform/iplatformframe.h"

#include <windows.h>

namespace VSTGUI
{

class Win32Frame : public IPlatformFrame
{
public:
    ~Win32Frame() override;

    void invalidRect(const CRect& rect) override;
    void setSize(CCoord width, CCoord height) override;
    // Nothing to do: every paint covers the whole invalidated area.
    void setBackgroundColor(const CColor& color) override;
    // Paints the invalidated parts now.
    void idle() override;
    // UpdateWindow paints at once already.
    void drawNow() override { idle(); }
    // Nothing to watch: the window's messages arrive without a loop's help.
    void setRunLoop(IPlatformRunLoop* runLoop) override;

    HWND getWindow() const { return window; }

    // The window procedure of the frame windows' class.
    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    friend class IPlatformFrame;
    explicit Win32Frame(CFrame* frame)
        : frame(frame)
    {
    }

    bool open(HWND parent, const CRect& size);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    void paint();
    // A point of the window in view pixels.
    CPoint viewPoint(LPARAM lParam) const;

    CFrame* frame;
    HWND window = nullptr;
    // Where the mouse was and what was held at the last press or move.
    CPoint lastMouse;
    long lastButtons = 0;
    bool holdsClass = false;
    bool holdsGdiplus = false;
};

} // namespace VSTGUI
