// The editor in a real X window: a private Xvfb, a host-side parent
// window, plug frame and run loop. The window's pixels, a refresh after
// automation, a drag made by XTest, the XEmbed sequence, a parent that
// goes first, and the clean-up; the same at display scales, and a window
// made wider than the editor.
#include "editor_fixture.h"

#include "editor/editor_images.h"
#include "editor/editor_layout.h"

#include "hosting/parentwindow.h"
#include "hosting/plugframe.h"
#include "hosting/runloop.h"
#include "hosting/windowcapture.h"
#include "parameter_ids.h"
#include "support/xvfb_fixture.h"
#include "vstgui/cgeometry.h"

#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>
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

// What the window must show (0xRRGGBB) for a knob frame and the two
// switches, drawn from the images of the shipped scale with index
// `scaleIndex`; beyond the panel, the panel's colour.
std::uint32_t expectedPixel(int x, int y, int knobFrame, bool hq, bool bw, int scaleIndex = 0)
{
    const double scale = kImageScales[scaleIndex];
    const auto within = [x, y, scale](int left, int top, int side)
    {
        const VSTGUI::CRect r =
            VSTGUI::scaledRect(VSTGUI::CRect(left, top, left + side, top + side), scale);
        return x >= r.left && x < r.right && y >= r.top && y < r.bottom &&
               onCap(x - r.left, y - r.top, r.width());
    };
    if (within(layout::kKnobLeft, layout::kKnobTop, layout::kKnobSize))
        return knobColour(knobFrame);
    if (within(layout::kHQLeft, layout::kSwitchTop, layout::kSwitchSize))
        return hq ? kSwitchOn : kSwitchOff;
    if (within(layout::kBWRight - layout::kSwitchSize, layout::kSwitchTop, layout::kSwitchSize))
        return bw ? kSwitchOn : kSwitchOff;
    if (x >= VSTGUI::scaledLength(layout::kPanelWidth, scale) ||
        y >= VSTGUI::scaledLength(layout::kPanelHeight, scale))
    {
        constexpr auto panel = layout::kPanelColour;
        return static_cast<std::uint32_t>(panel.red) << 16 |
               static_cast<std::uint32_t>(panel.green) << 8 | panel.blue;
    }
    return scaledBackgroundColour(x, y, scaleIndex);
}

class EditorWindowTest : public XvfbFixture<EditorFixture>
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(XvfbFixture::SetUp());
        plugFrame->setResizeParent([this](int32 w, int32 h) { parent->resize(w, h); });
    }

    // Attached as a host attaches it, at the display scale given before.
    IPtr<QTZ_EditorView> attach(double scale = 1.0)
    {
        IPtr<QTZ_EditorView> view = createEditor();
        if (scale != 1.0)
        {
            EXPECT_EQ(setScale(*view, scale), kResultOk);
        }
        EXPECT_EQ(view->isPlatformTypeSupported(kPlatformTypeX11EmbedWindowID), kResultTrue);
        EXPECT_EQ(view->setFrame(plugFrame), kResultTrue);
        EXPECT_EQ(view->attached(parent->getHandle(), kPlatformTypeX11EmbedWindowID), kResultOk);
        return view;
    }

    static tresult setScale(QTZ_EditorView& view, double scale)
    {
        FUnknownPtr<IPlugViewContentScaleSupport> scaling(view.unknownCast());
        return scaling ? scaling->setContentScaleFactor(static_cast<float>(scale)) : kNoInterface;
    }

    // The editor window's size, once the server has taken the last requests.
    std::pair<int, int> windowSize(xcb_window_t window) const
    {
        auto geometry = own(xcb_get_geometry_reply(x(), xcb_get_geometry(x(), window), nullptr));
        return geometry ? std::pair<int, int>(geometry->width, geometry->height)
                        : std::pair<int, int>();
    }

    // The host's close sequence.
    void remove(QTZ_EditorView& view)
    {
        EXPECT_EQ(view.setFrame(nullptr), kResultTrue);
        EXPECT_EQ(view.removed(), kResultOk);
    }

    // How many pixels differ from the expected picture, whose size is the
    // editor's at the scale unless given.
    int differences(xcb_window_t window, int knobFrame, bool hq, bool bw, int scaleIndex = 0,
                    int width = 0, int height = 0) const
    {
        const double scale = kImageScales[scaleIndex];
        if (width == 0)
        {
            width = static_cast<int>(VSTGUI::scaledLength(layout::kPanelWidth, scale));
            height = static_cast<int>(VSTGUI::scaledLength(layout::kPanelHeight, scale));
        }
        const Hosting::WindowPixels picture = Hosting::captureWindow(x(), window);
        if (picture.width != width || picture.height != height)
            return -1;
        int count = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                count += picture.at(x, y) != expectedPixel(x, y, knobFrame, hq, bw, scaleIndex);
        return count;
    }

    // Whether the editor's window leaves the parent; the server may take a
    // moment to act on the editor's last requests.
    bool windowGoes()
    {
        return loop->runUntil([this] { return onlyChild() == XCB_WINDOW_NONE; }, 5s);
    }

    // Whether the window comes to show the picture within a generous time
    // (the refresh is every 50 ms; a loaded machine may be slow).
    bool comesToShow(xcb_window_t window, int knobFrame, bool hq, bool bw, int scaleIndex = 0,
                     int width = 0, int height = 0)
    {
        return loop->runUntil(
            [&] { return differences(window, knobFrame, hq, bw, scaleIndex, width, height) == 0; },
            5s);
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
        fakeInput(type, detail, rootX, rootY);
        loop->runFor(10ms);
    }

    // A drag with the left button from (x, y) of the root window, `steps`
    // moves of (dx, dy) each, and the host's calls up to its endEdit.
    const std::vector<Call>& drag(int16_t x0, int16_t y0, int16_t dx, int16_t dy, int steps)
    {
        fake(XCB_MOTION_NOTIFY, 0, x0, y0);
        fake(XCB_BUTTON_PRESS, 1);
        for (int i = 1; i <= steps; ++i)
            fake(XCB_MOTION_NOTIFY, 0, static_cast<int16_t>(x0 + i * dx),
                 static_cast<int16_t>(y0 + i * dy));
        fake(XCB_BUTTON_RELEASE, 1);
        loop->runUntil(
            [this] {
                return !handler->getCalls().empty() &&
                       handler->getCalls().back().kind == Call::kEndEdit;
            },
            5s);
        return handler->getCalls();
    }

    IPtr<Hosting::RunLoop> loop = owned(new Hosting::RunLoop);
    IPtr<Hosting::PlugFrame> plugFrame = owned(new Hosting::PlugFrame(loop));
};

// Drawn before attached returns: the host sees the editor at once, without
// running its loop.
TEST_F(EditorWindowTest, TheWindowShowsTheValuesWhenAttachedReturns)
{
    controller->setParamNormalized(kHQId, 1.0);
    IPtr<QTZ_EditorView> view = attach();
    EXPECT_EQ(loop->getTimerCount(), 1u);
    EXPECT_EQ(loop->getEventHandlerCount(), 1u);
    ASSERT_EQ(plugFrame->getResizeRequests().size(), 1u);
    EXPECT_EQ(plugFrame->getResizeRequests()[0].getWidth(), layout::kPanelWidth);

    const xcb_window_t window = onlyChild();
    ASSERT_NE(window, XCB_WINDOW_NONE);
    auto geometry = own(xcb_get_geometry_reply(x(), xcb_get_geometry(x(), window), nullptr));
    ASSERT_TRUE(geometry);
    EXPECT_EQ(geometry->width, layout::kPanelWidth);
    EXPECT_EQ(geometry->height, layout::kPanelHeight);

    EXPECT_EQ(differences(window, 31, true, false), 0);
    remove(*view);
}

TEST_F(EditorWindowTest, AutomationMovesTheKnobAtTheNextRefresh)
{
    IPtr<QTZ_EditorView> view = attach();
    const xcb_window_t window = onlyChild();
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
    ASSERT_TRUE(comesToShow(onlyChild(), 31, false, false));
    const std::vector<Call>& calls = drag(84, 73, 0, -10, 6);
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
    EXPECT_TRUE(comesToShow(onlyChild(), 49, false, false));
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
    EXPECT_NE(onlyChild(), XCB_WINDOW_NONE);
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
    EXPECT_TRUE(comesToShow(onlyChild(), 31, false, false));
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
    EXPECT_NE(onlyChild(), XCB_WINDOW_NONE);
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

// At each display scale: the size that the host is asked for and the
// window's, the scale's own images when attached returns, and a drag of the
// same physical distance (60 view pixels up) giving the same value.
class ScaledEditorWindowTest : public EditorWindowTest, public ::testing::WithParamInterface<int>
{
};

TEST_P(ScaledEditorWindowTest, DrawsTheScalesImagesAndDragsInViewPixels)
{
    const int index = GetParam();
    images.addScaledImages(index);
    const double scale = kImageScales[index];
    const auto length = [scale](int l)
    {
        return static_cast<int>(VSTGUI::scaledLength(l, scale));
    };
    const std::pair<int, int> size(length(layout::kPanelWidth), length(layout::kPanelHeight));
    controller->setParamNormalized(kHQId, 1.0);
    IPtr<QTZ_EditorView> view = attach(scale);
    ASSERT_EQ(plugFrame->getResizeRequests().size(), 1u);
    EXPECT_EQ(plugFrame->getResizeRequests()[0].getWidth(), size.first);
    EXPECT_EQ(plugFrame->getResizeRequests()[0].getHeight(), size.second);
    const xcb_window_t window = onlyChild();
    ASSERT_NE(window, XCB_WINDOW_NONE);
    EXPECT_EQ(windowSize(window), size);
    EXPECT_EQ(differences(window, 31, true, false, index), 0);

    const auto at = [scale](int l)
    {
        return static_cast<int16_t>(std::lround(l * scale));
    };
    const std::vector<Call>& calls = drag(at(84), at(73), 0, at(-10), 6);
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls.back(), (Call{Call::kEndEdit, kDriveId}));
    EXPECT_FLOAT_EQ(static_cast<float>(calls[calls.size() - 2].value), 0.8f);
    EXPECT_TRUE(comesToShow(window, 49, true, false, index));
    remove(*view);
}

INSTANTIATE_TEST_SUITE_P(Scales, ScaledEditorWindowTest, ::testing::Values(0, 1, 2),
                         [](const ::testing::TestParamInfo<int>& info)
                         { return "Index" + std::to_string(info.param); });

TEST_F(EditorWindowTest, AFactorChangedWhileOpenResizesTheWindowAndItsImages)
{
    images.addScaledImages(2);
    IPtr<QTZ_EditorView> view = attach();
    const xcb_window_t window = onlyChild();
    ASSERT_TRUE(comesToShow(window, 31, false, false));
    const int twofold = 2;
    ASSERT_EQ(kImageScales[twofold], 2.0);
    EXPECT_EQ(setScale(*view, 2.0), kResultOk);
    ASSERT_EQ(plugFrame->getResizeRequests().size(), 2u);
    EXPECT_EQ(plugFrame->getResizeRequests()[1].getWidth(), 338);
    EXPECT_EQ(plugFrame->getResizeRequests()[1].getHeight(), 266);
    EXPECT_TRUE(loop->runUntil([&] { return windowSize(window) == std::pair(338, 266); }, 5s));
    EXPECT_TRUE(comesToShow(window, 31, false, false, twofold));
    remove(*view);
}

// As an XEmbed socket wider than the editor does: the parent and the
// editor's window made 392 x 133. The rest shows the panel's colour, never
// the X default background, and the controls stay where they were.
TEST_F(EditorWindowTest, AWindowMadeWiderShowsThePanelColourBeyondThePanel)
{
    IPtr<QTZ_EditorView> view = attach();
    const xcb_window_t window = onlyChild();
    ASSERT_TRUE(comesToShow(window, 31, false, false));
    parent->resize(392, 133);
    const uint32_t wide[] = {392, 133};
    xcb_configure_window(x(), window, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, wide);
    xcb_flush(x());
    EXPECT_TRUE(comesToShow(window, 31, false, false, 0, 392, 133));
    controller->setParamNormalized(kDriveId, 1.0);
    EXPECT_TRUE(comesToShow(window, 62, false, false, 0, 392, 133));
    ParamID id = 99;
    EXPECT_EQ(view->findParameter(84, 73, id), kResultOk);
    EXPECT_EQ(id, kDriveId);
    remove(*view);
}

} // namespace
} // namespace ferrovane::test
