#include "hosting/parentwindow.h"

#include <cstdint>
#include <cstdlib>

namespace Steinberg::Vst::Hosting
{

std::unique_ptr<ParentWindow> ParentWindow::open(int width, int height, std::string& error)
{
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection))
    {
        xcb_disconnect(connection);
        error = "cannot open the X display";
        return nullptr;
    }
    auto screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    const xcb_screen_t* screen = screens.data;

    const xcb_window_t window = xcb_generate_id(connection);
    // Told when children come and go, as an embedding host is.
    const uint32_t values[] = {screen->black_pixel, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY |
                                                        XCB_EVENT_MASK_STRUCTURE_NOTIFY};
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0,
                      static_cast<uint16_t>(width), static_cast<uint16_t>(height), 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
    xcb_map_window(connection, window);
    xcb_flush(connection);
    return std::unique_ptr<ParentWindow>(new ParentWindow(connection, window));
}

ParentWindow::ParentWindow(xcb_connection_t* c, xcb_window_t w)
    : connection(c)
    , window(w)
{
}

ParentWindow::~ParentWindow()
{
    destroy();
    xcb_disconnect(connection);
}

void* ParentWindow::getHandle() const
{
    return reinterpret_cast<void*>(static_cast<std::uintptr_t>(window));
}

void ParentWindow::resize(int width, int height)
{
    if (destroyed || width <= 0 || height <= 0)
        return;
    const uint32_t values[] = {static_cast<uint32_t>(width), static_cast<uint32_t>(height)};
    xcb_configure_window(connection, window, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT,
                         values);
    xcb_flush(connection);
}

void ParentWindow::destroy()
{
    if (destroyed)
        return;
    destroyed = true;
    xcb_destroy_window(connection, window);
    xcb_flush(connection);
}

bool ParentWindow::isViewable(xcb_window_t other) const
{
    std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, other),
                                        nullptr),
        &std::free);
    return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> ParentWindow::queryChildren() const
{
    return {xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr),
            &std::free};
}

} // namespace Steinberg::Vst::Hosting
