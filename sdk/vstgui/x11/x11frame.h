// X11Frame: a CFrame's window on X11, on a connection of its own (xcb, so
// that an X error is a reply to look at, never the end of the process),
// drawn with cairo. The window is a direct child of the host's window and
// follows the XEmbed protocol: it is created with _XEMBED_INFO flags 0,
// mapped by the frame itself for hosts without XEmbed, and asks to be
// mapped (XEMBED_MAPPED) once the embedder has announced itself. Its
// events come from the run loop's watch of the connection.
#pragma once

#include "vstgui/platform/iplatformframe.h"
#include "vstgui/platform/iplatformrunloop.h"

#include <cairo.h>
#include <xcb/xcb.h>

namespace VSTGUI
{

class X11Frame : public IPlatformFrame, private IRunLoopEventCallback
{
public:
    static constexpr unsigned kXEmbedVersion = 0;
    static constexpr unsigned kXEmbedMapped = 1;
    static constexpr unsigned kXEmbedEmbeddedNotify = 0;

    ~X11Frame() override;

    void invalidRect(const CRect& rect) override;
    void setSize(CCoord width, CCoord height) override;
    void setBackgroundColor(const CColor& color) override;
    void idle() override;
    void drawNow() override;
    void setRunLoop(IPlatformRunLoop* loop) override;

    xcb_window_t getWindow() const { return window; }

private:
    friend class IPlatformFrame;
    X11Frame(CFrame* frame, xcb_connection_t* connection, IPlatformRunLoop* runLoop);

    bool open(xcb_window_t parent, const CRect& size);
    void setXEmbedFlags(unsigned flags);
    void onEventsPending() override;
    void drainEvents();
    void handle(const xcb_generic_event_t& event);
    void paintPending();
    // The window's size changed (by us, or by the parent as an XEmbed socket does).
    void resized(CCoord width, CCoord height);
    // A point of the window in view pixels.
    CPoint viewPoint(int16_t x, int16_t y) const;
    void stopWatching();
    // Waits until the server has handled every request sent so far.
    void sync();

    CFrame* frame;
    xcb_connection_t* connection;
    IPlatformRunLoop* runLoop;
    bool watching = false;
    xcb_window_t window = 0;
    xcb_visualtype_t* visual = nullptr;
    bool windowAlive = false;
    xcb_atom_t xembedInfoAtom = 0;
    xcb_atom_t xembedAtom = 0;
    cairo_surface_t* surface = nullptr;
    CRect size;
    CRect pending;
};

} // namespace VSTGUI
