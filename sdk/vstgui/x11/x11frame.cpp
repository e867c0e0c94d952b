#include "vstgui/x11/x11frame.h"

#include "vstgui/cairo/cairodrawcontext.h"
#include "vstgui/cframe.h"

#include <cairo-xcb.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

namespace VSTGUI
{

namespace
{

template <typename T>
using XcbReply = std::unique_ptr<T, decltype(&std::free)>;

template <typename T>
XcbReply<T> own(T* reply)
{
    return XcbReply<T>(reply, &std::free);
}

// The visual with `id` among the screens' depths.
xcb_visualtype_t* findVisual(xcb_connection_t* connection, xcb_visualid_t id)
{
    for (auto screens = xcb_setup_roots_iterator(xcb_get_setup(connection)); screens.rem;
         xcb_screen_next(&screens))
    {
        for (auto depths = xcb_screen_allowed_depths_iterator(screens.data); depths.rem;
             xcb_depth_next(&depths))
        {
            for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem;
                 xcb_visualtype_next(&visuals))
            {
                if (visuals.data->visual_id == id)
                    return visuals.data;
            }
        }
    }
    return nullptr;
}

xcb_atom_t internAtom(xcb_connection_t* connection, const char* name)
{
    auto reply = own(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name),
        nullptr));
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

long modifiersOf(uint16_t state)
{
    long flags = 0;
    if (state & XCB_MOD_MASK_SHIFT)
        flags |= kShift;
    if (state & XCB_MOD_MASK_CONTROL)
        flags |= kControl;
    if (state & XCB_MOD_MASK_1)
        flags |= kAlt;
    return flags;
}

long heldButtonsOf(uint16_t state)
{
    long flags = 0;
    if (state & XCB_BUTTON_MASK_1)
        flags |= kLButton;
    if (state & XCB_BUTTON_MASK_2)
        flags |= kMButton;
    if (state & XCB_BUTTON_MASK_3)
        flags |= kRButton;
    return flags;
}

long buttonOf(xcb_button_t detail)
{
    switch (detail)
    {
    case XCB_BUTTON_INDEX_1:
        return kLButton;
    case XCB_BUTTON_INDEX_2:
        return kMButton;
    case XCB_BUTTON_INDEX_3:
        return kRButton;
    default:
        return 0;
    }
}

constexpr xcb_button_t kWheelUp = 4;
constexpr xcb_button_t kWheelDown = 5;

} // namespace

std::unique_ptr<IPlatformFrame> IPlatformFrame::create(CFrame* frame, const CRect& size,
                                                       void* parent, IPlatformRunLoop* runLoop)
{
    if (frame == nullptr || parent == nullptr)
        return nullptr;
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection))
    {
        xcb_disconnect(connection);
        return nullptr;
    }
    std::unique_ptr<X11Frame> x11(new (std::nothrow) X11Frame(frame, connection, runLoop));
    if (!x11)
    {
        xcb_disconnect(connection);
        return nullptr;
    }
    const auto parentWindow = static_cast<xcb_window_t>(reinterpret_cast<std::uintptr_t>(parent));
    if (!x11->open(parentWindow, size))
        return nullptr;
    return x11;
}

X11Frame::X11Frame(CFrame* f, xcb_connection_t* c, IPlatformRunLoop* loop)
    : frame(f)
    , connection(c)
    , runLoop(loop)
{
}

bool X11Frame::open(xcb_window_t parent, const CRect& r)
{
    auto attributes = own(xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, parent), nullptr));
    if (!attributes)
        return false;
    visual = findVisual(connection, attributes->visual);
    if (visual == nullptr)
        return false;

    size = CRect(0, 0, r.width(), r.height());
    // X refuses windows without area; an empty frame gets one pixel.
    const auto width = static_cast<uint16_t>(size.width() > 0 ? size.width() : 1);
    const auto height = static_cast<uint16_t>(size.height() > 0 ? size.height() : 1);
    window = xcb_generate_id(connection);
    const uint32_t values[] = {
        0, XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE |
               XCB_EVENT_MASK_POINTER_MOTION | XCB_EVENT_MASK_STRUCTURE_NOTIFY};
    auto error = own(xcb_request_check(
        connection,
        xcb_create_window_checked(connection, XCB_COPY_FROM_PARENT, window, parent, 0, 0, width,
                                  height, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, attributes->visual,
                                  XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values)));
    if (error)
        return false;
    windowAlive = true;

    // Before anything else can see the window: an embedder reads this when
    // it learns of the window and refuses one that already asks to be mapped.
    xembedInfoAtom = internAtom(connection, "_XEMBED_INFO");
    xembedAtom = internAtom(connection, "_XEMBED");
    setXEmbedFlags(0);
    xcb_map_window(connection, window);

    surface = cairo_xcb_surface_create(connection, window, visual, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
        return false;
    setRunLoop(runLoop);
    xcb_flush(connection);
    return true;
}

X11Frame::~X11Frame()
{
    stopWatching();
    if (surface != nullptr)
    {
        cairo_device_t* device = cairo_device_reference(cairo_surface_get_device(surface));
        cairo_surface_destroy(surface);
        if (device != nullptr)
        {
            cairo_device_finish(device);
            cairo_device_destroy(device);
        }
    }
    // If the host destroyed the parent first, the window is gone with it and
    // the request only earns an error reply that nobody reads.
    if (windowAlive)
        xcb_destroy_window(connection, window);
    xcb_flush(connection);
    xcb_disconnect(connection);
}

void X11Frame::setXEmbedFlags(unsigned flags)
{
    if (xembedInfoAtom == XCB_ATOM_NONE)
        return;
    const uint32_t info[2] = {kXEmbedVersion, flags};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, xembedInfoAtom, xembedInfoAtom,
                        32, 2, info);
}

void X11Frame::invalidRect(const CRect& rect)
{
    pending.unite(rect);
}

void X11Frame::setSize(CCoord width, CCoord height)
{
    // X sizes are 16 bits wide.
    if (width <= 0 || height <= 0 || width > UINT16_MAX || height > UINT16_MAX)
        return;
    const uint32_t values[] = {static_cast<uint32_t>(width), static_cast<uint32_t>(height)};
    xcb_configure_window(connection, window, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT,
                         values);
    resized(width, height);
    xcb_flush(connection);
}

void X11Frame::resized(CCoord width, CCoord height)
{
    if (width == size.width() && height == size.height())
        return;
    size = CRect(0, 0, width, height);
    if (surface != nullptr)
        cairo_xcb_surface_set_size(surface, static_cast<int>(width), static_cast<int>(height));
    pending.unite(size);
}

void X11Frame::setBackgroundColor(const CColor& color)
{
    if (visual == nullptr || visual->_class != XCB_VISUAL_CLASS_TRUE_COLOR)
        return;
    // Each 8-bit channel placed into its mask.
    const auto place = [](unsigned char value, uint32_t mask) -> uint32_t
    {
        if (mask == 0)
            return 0;
        int shift = 0;
        while (((mask >> shift) & 1u) == 0)
            ++shift;
        const uint32_t top = mask >> shift;
        return static_cast<uint32_t>((static_cast<uint64_t>(value) * top + 127) / 255) << shift;
    };
    const uint32_t pixel = place(color.red, visual->red_mask) |
                           place(color.green, visual->green_mask) |
                           place(color.blue, visual->blue_mask);
    xcb_change_window_attributes(connection, window, XCB_CW_BACK_PIXEL, &pixel);
    xcb_flush(connection);
}

CPoint X11Frame::viewPoint(int16_t x, int16_t y) const
{
    const double scale = frame->getScaleFactor();
    return CPoint(std::lround(x / scale), std::lround(y / scale));
}

void X11Frame::idle()
{
    // Events that xcb queued while it waited for a reply set no descriptor off.
    drainEvents();
}

void X11Frame::drawNow()
{
    if (!windowAlive || xcb_connection_has_error(connection))
        return;
    // The reply follows every request before it: the window has been mapped
    // (viewable once the parent is) and the events of that are queued.
    auto attributes = own(xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, window), nullptr));
    if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
        return;
    drainEvents();
    // So that no later request of another client, a host reading the window
    // back, is handled before the drawing.
    sync();
}

void X11Frame::sync()
{
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

void X11Frame::setRunLoop(IPlatformRunLoop* loop)
{
    stopWatching();
    runLoop = loop;
    if (runLoop != nullptr && !xcb_connection_has_error(connection))
        watching = runLoop->registerEventHandler(this, xcb_get_file_descriptor(connection));
}

void X11Frame::onEventsPending()
{
    drainEvents();
}

void X11Frame::drainEvents()
{
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection))
    {
        handle(*event);
        std::free(event);
    }
    paintPending();
    // A lost connection leaves the descriptor readable for ever.
    if (xcb_connection_has_error(connection))
        stopWatching();
}

void X11Frame::handle(const xcb_generic_event_t& event)
{
    switch (event.response_type & 0x7F)
    {
    case XCB_EXPOSE:
    {
        const auto& expose = reinterpret_cast<const xcb_expose_event_t&>(event);
        pending.unite(CRect(expose.x, expose.y, expose.x + expose.width, expose.y + expose.height));
        break;
    }
    case XCB_BUTTON_PRESS:
    {
        const auto& press = reinterpret_cast<const xcb_button_press_event_t&>(event);
        CPoint where = viewPoint(press.event_x, press.event_y);
        const long modifiers = modifiersOf(press.state);
        if (press.detail == kWheelUp || press.detail == kWheelDown)
            frame->onWheel(press.detail == kWheelUp ? 1.f : -1.f, modifiers);
        else if (const long button = buttonOf(press.detail))
            frame->onMouseDown(where, button | heldButtonsOf(press.state) | modifiers);
        break;
    }
    case XCB_BUTTON_RELEASE:
    {
        const auto& release = reinterpret_cast<const xcb_button_release_event_t&>(event);
        CPoint where = viewPoint(release.event_x, release.event_y);
        if (const long button = buttonOf(release.detail))
            frame->onMouseUp(where, button | modifiersOf(release.state));
        break;
    }
    case XCB_MOTION_NOTIFY:
    {
        const auto& motion = reinterpret_cast<const xcb_motion_notify_event_t&>(event);
        CPoint where = viewPoint(motion.event_x, motion.event_y);
        frame->onMouseMoved(where, heldButtonsOf(motion.state) | modifiersOf(motion.state));
        break;
    }
    case XCB_CLIENT_MESSAGE:
    {
        const auto& message = reinterpret_cast<const xcb_client_message_event_t&>(event);
        if (message.type == xembedAtom && message.format == 32 &&
            message.data.data32[1] == kXEmbedEmbeddedNotify)
        {
            setXEmbedFlags(kXEmbedMapped);
            xcb_map_window(connection, window);
            xcb_flush(connection);
        }
        break;
    }
    case XCB_CONFIGURE_NOTIFY:
    {
        const auto& configure = reinterpret_cast<const xcb_configure_notify_event_t&>(event);
        if (configure.window == window)
            resized(configure.width, configure.height);
        break;
    }
    case XCB_DESTROY_NOTIFY:
    {
        const auto& destroyed = reinterpret_cast<const xcb_destroy_notify_event_t&>(event);
        if (destroyed.window == window)
            windowAlive = false;
        break;
    }
    default:
        // Errors (response type 0) of requests on a window that has gone
        // with its parent end here too: nothing to do about them.
        break;
    }
}

void X11Frame::paintPending()
{
    CRect area = pending;
    pending = CRect();
    if (!windowAlive || surface == nullptr || area.isEmpty())
        return;
    // Composed here and sent once: the server receives the area's pixels
    // rather than every image drawn into it (a knob's strip holds all its
    // frames, many times the window's size).
    cairo_surface_t* image = cairo_image_surface_create(
        CAIRO_FORMAT_ARGB32, static_cast<int>(area.width()), static_cast<int>(area.height()));
    cairo_t* offscreen = cairo_create(image);
    cairo_translate(offscreen, -static_cast<double>(area.left), -static_cast<double>(area.top));
    const double scale = frame->getScaleFactor();
    CairoDrawContext context(offscreen, scale);
    frame->drawRect(&context, viewRectCovering(area, scale));
    cairo_destroy(offscreen);

    cairo_t* cr = cairo_create(surface);
    cairo_set_source_surface(cr, image, static_cast<double>(area.left),
                             static_cast<double>(area.top));
    cairo_rectangle(cr, static_cast<double>(area.left), static_cast<double>(area.top),
                    static_cast<double>(area.width()), static_cast<double>(area.height()));
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(image);
    cairo_surface_flush(surface);
    xcb_flush(connection);
}

void X11Frame::stopWatching()
{
    if (watching && runLoop != nullptr)
        runLoop->unregisterEventHandler(this);
    watching = false;
}

} // namespace VSTGUI
