// ParentWindow: the top-level X11 window that a host embeds an editor in,
// on an xcb connection of its own. It is mapped when made, can be resized
// and destroyed (also before the editor is removed, as a host may).
#pragma once

#include <xcb/xcb.h>

#include <memory>
#include <string>

namespace Steinberg::Vst::Hosting
{

class ParentWindow
{
public:
    // Null, with the reason in `error`, when there is no X display.
    static std::unique_ptr<ParentWindow> open(int width, int height, std::string& error);
    ~ParentWindow();
    ParentWindow(const ParentWindow&) = delete;
    ParentWindow& operator=(const ParentWindow&) = delete;

    // What IPlugView::attached takes for "X11EmbedWindowID".
    void* getHandle() const;
    xcb_window_t getWindow() const { return window; }
    xcb_connection_t* getConnection() const { return connection; }

    void resize(int width, int height);
    void destroy();
    bool isDestroyed() const { return destroyed; }
    // Whether `other` (a child, say) is mapped, and its ancestors are.
    bool isViewable(xcb_window_t other) const;
    // The window's children, in stacking order (bottom first).
    std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> queryChildren() const;

private:
    ParentWindow(xcb_connection_t* connection, xcb_window_t window);

    xcb_connection_t* connection;
    xcb_window_t window;
    bool destroyed = false;
};

} // namespace Steinberg::Vst::Hosting
