// The editor in a real X window: a private Xvfb, a host-side parent
// window, plug frame and run loop. The window's pixels, a refresh after
// automation, a drag made by XTest, the XEmbed sequence, a parent that
// goes first, and the clean-up.
#include "editor_fixture.h"

#include "hosting/parentwindow.h"
#include "hosting/plugframe.h"
#include "hosting/runloop.h"
#include "hosting/windowcapture.h"
#include "hosting/xvfbserver.h"
#include "parameter_ids.h"

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace ferrovane::test
{
namespace
{

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace std::chrono_literals;
using Call = Hosting::HandlerCall;

template <typename T>
std::unique_ptr<T, decltype(&std::free)> own(T* reply)
{
    return {reply, &std::free};
}

// What the window must show (0xRRGGBB) for a knob frame and the two switches.
std::uint32_t expectedPixel(int x, int y, int knobFrame, bool hq, bool bw)
{
    const auto within = [x, y](int left, int top, int side)
    {
        return x >= left && x < left + side && y >= top && y < top + side &&
               onCap(x - left, y - top, side);
    };
    if (within(60, 49, kKnobSide))
        return knobColour(knobFrame);
    if (within(19, 108, kSwitchSide))
        return hq ? kSwitchOn : kSwitchOff;
    if (within(132, 108, kSwitchSide))
        return bw ? kSwitchOn : kSwitchOff;
    return backgroundColour(x, y);
}

class EditorWindowTest : public EditorFixture
{
protected:
    static void SetUpTestSuite()
    {
        std::string error;
        server = Hosting::XvfbServer::start(error);
        if (!server)
            startError = error;
    }
    static void TearDownTestSuite() { server.reset(); }

    void SetUp() override
    {
        ASSERT_TRUE(server) << startError;
        EditorFixture::SetUp();
        std::string error;
        parent = Hosting::ParentWindow::open(400, 300, error);
        ASSERT_TRUE(parent) << error;
        plugFrame->setResizeParent([this](int32 w, int32 h) { parent->resize(w, h); });
    }
    void TearDown() override
    {
        EditorFixture::TearDown();
        parent.reset();
    }

    IPtr<QTZ_EditorView> attach()
    {
        IPtr<QTZ_EditorView> view = createEditor();
        EXPECT_EQ(view->isPlatformTypeSupported(kPlatformTypeX11EmbedWindowID), kResultTrue);
        EXPECT_EQ(view->setFrame(plugFrame), kResultTrue);
        EXPECT_EQ(view->attached(parent->getHandle(), kPlatformTypeX11EmbedWindowID), kResultOk);
        return view;
    }

    // The host's close sequence.
    void remove(QTZ_EditorView& view)
    {
        EXPECT_EQ(view.setFrame(nullptr), kResultTrue);
        EXPECT_EQ(view.removed(), kResultOk);
    }

    xcb_connection_t* x() const { return parent->getConnection(); }

    void sync() const
    {
        std::free(xcb_get_input_focus_reply(x(), xcb_get_input_focus(x()), nullptr));
    }

    xcb_window_t editorWindow() const
    {
        auto tree = parent->queryChildren();
        if (!tree || xcb_query_tree_children_length(tree.get()) != 1)
            return XCB_WINDOW_NONE;
        return xcb_query_tree_children(tree.get())[0];
    }

    // How many pixels differ from the expected picture.
    int differences(xcb_window_t window, int knobFrame, bool hq, bool bw) const
    {
        const Hosting::WindowPixels picture = Hosting::captureWindow(x(), window);
        if (picture.width != kBackgroundWidth || picture.height != kBackgroundHeight)
            return -1;
        int count = 0;
        for (int y = 0; y < kBackgroundHeight; ++y)
            for (int x = 0; x < kBackgroundWidth; ++x)
                count += picture.at(x, y) != expectedPixel(x, y, knobFrame, hq, bw);
        return count;
    }

    // Whether the editor's window leaves the parent; the server may take a
    // moment to act on the editor's last requests.
    bool windowGoes()
    {
        return loop->runUntil([this] { return editorWindow() == XCB_WINDOW_NONE; }, 5s);
    }

    // Whether the window comes to show the picture within a generous time
    // (the refresh is every 50 ms; a loaded machine may be slow).
    bool comesToShow(xcb_window_t window, int knobFrame, bool hq, bool bw)
    {
        return loop->runUntil([&] { return differences(window, knobFrame, hq, bw) == 0; }, 5s);
    }

    xcb_atom_t atom(const char* name) const
    {
        auto reply = own(xcb_intern_atom_reply(
            x(), xcb_intern_atom(x(), 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
        return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    }

    // The two words of the window's _XEMBED_INFO, or nothing.
    std::vector<uint32_t> xembedInfo(xcb_window_t window) const
    {
        const xcb_atom_t info = atom("_XEMBED_INFO");
        auto reply = own(xcb_get_property_reply(
            x(), xcb_get_property(x(), 0, window, info, info, 0, 2), nullptr));
        if (!reply || reply->format != 32)
            return {};
        const auto* words = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
        return {words, words + xcb_get_property_value_length(reply.get()) / 4};
    }

    void fake(uint8_t type, uint8_t detail, int16_t rootX = 0, int16_t rootY = 0)
    {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(x())).data;
        xcb_test_fake_input(x(), type, detail, XCB_CURRENT_TIME, screen->root, rootX, rootY, 0);
        sync();
        loop->runFor(10ms);
    }

    static inline std::unique_ptr<Hosting::XvfbServer> server;
    static inline std::string startError;
    std::unique_ptr<Hosting::ParentWindow> parent;
    IPtr<Hosting::RunLoop> loop = owned(new Hosting::RunLoop);
    IPtr<Hosting::PlugFrame> plugFrame = owned(new Hosting::PlugFrame(loop));
};

TEST_F(EditorWindowTest, TheWindowShowsTheValuesAtTheFirstRefresh)
{
    controller->setParamNormalized(kHQId, 1.0);
    IPtr<QTZ_EditorView> view = attach();
    EXPECT_EQ(loop->getTimerCount(), 1u);
    EXPECT_EQ(loop->getEventHandlerCount(), 1u);
    ASSERT_EQ(plugFrame->getResizeRequests().size(), 1u);
    EXPECT_EQ(plugFrame->getResizeRequests()[0].getWidth(), kBackgroundWidth);

    const xcb_window_t window = editorWindow();
    ASSERT_NE(window, XCB_WINDOW_NONE);
    auto geometry = own(xcb_get_geometry_reply(x(), xcb_get_geometry(x(), window), nullptr));
    ASSERT_TRUE(geometry);
    EXPECT_EQ(geometry->width, kBackgroundWidth);
    EXPECT_EQ(geometry->height, kBackgroundHeight);

    EXPECT_TRUE(comesToShow(window, 31, true, false));
    EXPECT_EQ(differences(window, 31, true, false), 0);
    remove(*view);
}

TEST_F(EditorWindowTest, AutomationMovesTheKnobAtTheNextRefresh)
{
    IPtr<QTZ_EditorView> view = attach();
    const xcb_window_t window = editorWindow();
    ASSERT_TRUE(comesToShow(window, 31, false, false));
    controller->setParamNormalized(kDriveId, 1.0);
    controller->setParamNormalized(kBWId, 1.0);
    // Only stored: nothing is drawn before the next refresh tick.
    EXPECT_EQ(differences(window, 31, false, false), 0);
    EXPECT_TRUE(comesToShow(window, 62, false, true));
    remove(*view);
}

TEST_F(EditorWindowTest, ADragByTheServerReachesTheHostAsOneEditOfDrive)
{
    IPtr<QTZ_EditorView> view = attach();
    ASSERT_TRUE(comesToShow(editorWindow(), 31, false, false));
    fake(XCB_MOTION_NOTIFY, 0, 84, 73);
    fake(XCB_BUTTON_PRESS, 1);
    for (int16_t y = 63; y >= 13; y -= 10)
        fake(XCB_MOTION_NOTIFY, 0, 84, y);
    fake(XCB_BUTTON_RELEASE, 1);
    loop->runUntil(
        [this] {
            return !handler->getCalls().empty() &&
                   handler->getCalls().back().kind == Call::kEndEdit;
        },
        5s);

    const std::vector<Call>& calls = handler->getCalls();
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls.front(), (Call{Call::kBeginEdit, kDriveId}));
    EXPECT_EQ(calls.back(), (Call{Call::kEndEdit, kDriveId}));
    for (size_t i = 1; i + 1 < calls.size(); ++i)
    {
        EXPECT_EQ(calls[i].kind, Call::kPerformEdit);
        EXPECT_EQ(calls[i].id, kDriveId);
    }
    EXPECT_FLOAT_EQ(static_cast<float>(calls[calls.size() - 2].value), 0.8f);
    EXPECT_FLOAT_EQ(static_cast<float>(controller->getParamNormalized(kDriveId)), 0.8f);
    // 0.8 shows frame 49.
    EXPECT_TRUE(comesToShow(editorWindow(), 49, false, false));
    remove(*view);
}

TEST_F(EditorWindowTest, FollowsTheXEmbedSequence)
{
    IPtr<QTZ_EditorView> view = attach();
    // As an embedder learns of the window: created with flags 0 (the
    // property is there once the server has taken the editor's requests).
    sync();
    xcb_window_t created = XCB_WINDOW_NONE;
    while (auto event = own(xcb_poll_for_event(x())))
    {
        if ((event->response_type & 0x7F) == XCB_CREATE_NOTIFY)
            created = reinterpret_cast<xcb_create_notify_event_t*>(event.get())->window;
    }
    ASSERT_NE(created, XCB_WINDOW_NONE);
    EXPECT_TRUE(loop->runUntil([&] { return !xembedInfo(created).empty(); }, 5s));
    EXPECT_EQ(xembedInfo(created), (std::vector<uint32_t>{0, 0}));
    // Mapped by the editor itself, for hosts without XEmbed.
    const auto mapState = [&]
    {
        auto attributes = own(
            xcb_get_window_attributes_reply(x(), xcb_get_window_attributes(x(), created), nullptr));
        return attributes ? attributes->map_state : static_cast<uint8_t>(XCB_MAP_STATE_UNMAPPED);
    };
    EXPECT_TRUE(loop->runUntil([&] { return mapState() == XCB_MAP_STATE_VIEWABLE; }, 5s));

    // Once embedded, it asks to be mapped.
    xcb_client_message_event_t notify{};
    notify.response_type = XCB_CLIENT_MESSAGE;
    notify.format = 32;
    notify.window = created;
    notify.type = atom("_XEMBED");
    notify.data.data32[0] = XCB_CURRENT_TIME;
    notify.data.data32[1] = 0; // XEMBED_EMBEDDED_NOTIFY
    notify.data.data32[3] = parent->getWindow();
    xcb_send_event(x(), 0, created, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&notify));
    xcb_flush(x());
    EXPECT_TRUE(loop->runUntil(
        [&] {
            return xembedInfo(created) == std::vector<uint32_t>{0, 1};
        },
        5s));
    remove(*view);
}

TEST_F(EditorWindowTest, WithoutARunLoopTheWindowOpensAndClosesCleanly)
{
    IPtr<Hosting::PlugFrame> bareFrame = owned(new Hosting::PlugFrame);
    IPtr<QTZ_EditorView> view = createEditor();
    EXPECT_EQ(view->setFrame(bareFrame), kResultTrue);
    EXPECT_EQ(view->attached(parent->getHandle(), kPlatformTypeX11EmbedWindowID), kResultOk);
    sync();
    EXPECT_NE(editorWindow(), XCB_WINDOW_NONE);
    controller->setParamNormalized(kDriveId, 0.9);
    remove(*view);
    EXPECT_TRUE(windowGoes());
}

TEST_F(EditorWindowTest, ARunLoopOfferedAfterTheAttachIsTakenUp)
{
    // Some hosts attach first and set the frame afterwards.
    IPtr<QTZ_EditorView> view = createEditor();
    EXPECT_EQ(view->attached(parent->getHandle(), kPlatformTypeX11EmbedWindowID), kResultOk);
    EXPECT_EQ(loop->getTimerCount(), 0u);
    EXPECT_EQ(view->setFrame(plugFrame), kResultTrue);
    EXPECT_EQ(loop->getTimerCount(), 1u);
    EXPECT_EQ(loop->getEventHandlerCount(), 1u);
    EXPECT_TRUE(comesToShow(editorWindow(), 31, false, false));
    remove(*view);
    EXPECT_EQ(loop->getTimerCount(), 0u);
    EXPECT_EQ(loop->getEventHandlerCount(), 0u);
}

TEST_F(EditorWindowTest, AParentDestroyedFirstIsNoCrash)
{
    IPtr<QTZ_EditorView> view = attach();
    loop->runFor(60ms);
    parent->destroy();
    sync();
    controller->setParamNormalized(kDriveId, 0.9);
    loop->runFor(120ms);
    remove(*view);
    EXPECT_EQ(loop->getTimerCount(), 0u);
    EXPECT_EQ(loop->getEventHandlerCount(), 0u);
}

TEST_F(EditorWindowTest, RemovedAndReleasedLeavesNothingBehind)
{
    const uint32 loopReferences = loop->getRefCount();
    IPtr<QTZ_EditorView> view = attach();
    loop->runFor(60ms);
    remove(*view);
    EXPECT_TRUE(windowGoes());
    EXPECT_EQ(loop->getTimerCount(), 0u);
    EXPECT_EQ(loop->getEventHandlerCount(), 0u);
    EXPECT_EQ(loop->getRefCount(), loopReferences);
    EXPECT_EQ(view->getRefCount(), 1u);
    // A second open and close of the same view works the same.
    EXPECT_EQ(view->attached(parent->getHandle(), kPlatformTypeX11EmbedWindowID), kResultOk);
    loop->runFor(60ms);
    EXPECT_NE(editorWindow(), XCB_WINDOW_NONE);
    EXPECT_EQ(view->removed(), kResultOk);
}

TEST_F(EditorWindowTest, AViewReleasedWhileAttachedClosesItsWindow)
{
    {
        IPtr<QTZ_EditorView> view = attach();
        loop->runFor(60ms);
    }
    EXPECT_TRUE(windowGoes());
    EXPECT_EQ(loop->getTimerCount(), 0u);
    EXPECT_EQ(loop->getEventHandlerCount(), 0u);
    controller->setParamNormalized(kDriveId, 0.1);
}

} // namespace
} // namespace ferrovane::test
