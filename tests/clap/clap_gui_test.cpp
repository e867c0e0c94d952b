// The gui extension of the built Ferrovane.clap in our test host, on a
// private Xvfb: the editor embedded in a parent window at display scales 1
// and 2 shows what the editor's drawing code draws, host parameter changes
// redraw it, a drag reaches the host as parameter events between gestures,
// and the run loop works on the host's timers, its descriptors or both.
#include "clap_test_host.h"

#include "controller/qtz_controller.h"
#include "editor/editor_snapshot.h"
#include "hosting/parentwindow.h"
#include "hosting/windowcapture.h"
#include "hosting/xvfbserver.h"
#include "parameter_table.h"
#include "vstgui/linux/linuxresources.h"

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <cstdlib>
#include <memory>
#include <thread>

namespace ferrovane::test
{
namespace
{

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace clap_test;
using namespace std::chrono_literals;

constexpr char kStereoId[] = "example.vornhage.ferrovane.stereo";

class ClapGuiTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        std::string error;
        server = Hosting::XvfbServer::start(error);
        if (!server)
            startError = error;
        keeper = xcb_connect(nullptr, nullptr);
    }
    static void TearDownTestSuite()
    {
        xcb_disconnect(keeper);
        server.reset();
    }

    void SetUp() override
    {
        ASSERT_TRUE(server) << startError;
        std::string error;
        parent = Hosting::ParentWindow::open(400, 300, error);
        ASSERT_TRUE(parent) << error;
    }

    // The editor created, scaled and embedded as the gui extension's order says.
    void open(Host& host, Instance& instance, double scale)
    {
        gui = instance.extension<clap_plugin_gui_t>(CLAP_EXT_GUI);
        ASSERT_NE(gui, nullptr);
        ASSERT_TRUE(gui->is_api_supported(instance.plugin, CLAP_WINDOW_API_X11, false));
        EXPECT_FALSE(gui->is_api_supported(instance.plugin, CLAP_WINDOW_API_X11, true));
        ASSERT_TRUE(gui->create(instance.plugin, CLAP_WINDOW_API_X11, false));
        EXPECT_FALSE(gui->create(instance.plugin, CLAP_WINDOW_API_X11, false));
        ASSERT_TRUE(gui->set_scale(instance.plugin, scale));
        EXPECT_FALSE(gui->can_resize(instance.plugin));
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        ASSERT_TRUE(gui->get_size(instance.plugin, &width, &height));
        EXPECT_EQ(width, static_cast<std::uint32_t>(169 * scale));
        EXPECT_EQ(height, static_cast<std::uint32_t>(133 * scale));
        EXPECT_FALSE(gui->set_size(instance.plugin, width + 1, height));
        clap_window_t window{CLAP_WINDOW_API_X11, {}};
        window.x11 =
            parent->getHandle() != nullptr
                ? static_cast<clap_xwnd>(reinterpret_cast<std::uintptr_t>(parent->getHandle()))
                : 0;
        ASSERT_TRUE(gui->set_parent(instance.plugin, &window));
        ASSERT_TRUE(gui->show(instance.plugin));
        this->host = &host;
        this->instance = &instance;
    }

    xcb_connection_t* x() const { return parent->getConnection(); }
    xcb_window_t editorWindow() const
    {
        auto tree = parent->queryChildren();
        if (!tree || xcb_query_tree_children_length(tree.get()) != 1)
            return 0;
        return xcb_query_tree_children(tree.get())[0];
    }

    bool runUntil(const std::function<bool()>& done)
    {
        const auto end = std::chrono::steady_clock::now() + 5s;
        while (!done())
        {
            if (std::chrono::steady_clock::now() > end)
                return false;
            host->run(instance->plugin, 20ms);
        }
        return true;
    }

    // Whether the editor's window shows what the editor draws for the values.
    bool shows(double drive, bool hq, bool bw, double scale)
    {
        const xcb_window_t window = editorWindow();
        if (window == 0)
            return false;
        VSTGUI::setResourcesFolder(FERROVANE_LV2_BUNDLE "/");
        IPtr<QTZ_Controller> controller = owned(new QTZ_Controller);
        controller->initialize(nullptr);
        controller->setParamNormalized(kDriveParameter.id, drive);
        controller->setParamNormalized(kHQParameter.id, hq ? 1.0 : 0.0);
        controller->setParamNormalized(kBWParameter.id, bw ? 1.0 : 0.0);
        cairo_surface_t* expected = drawEditorSnapshot(controller, scale);
        controller->terminate();
        if (expected == nullptr)
            return false;
        const Hosting::WindowPixels shot = Hosting::captureWindow(x(), window);
        bool same = shot.width == cairo_image_surface_get_width(expected) &&
                    shot.height == cairo_image_surface_get_height(expected);
        const unsigned char* data = cairo_image_surface_get_data(expected);
        const int stride = cairo_image_surface_get_stride(expected);
        for (int y = 0; same && y < shot.height; ++y)
            for (int column = 0; same && column < shot.width; ++column)
            {
                const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
                same = Hosting::channelDifference(shot.at(column, y), row[column] & 0xFFFFFF) <= 1;
            }
        cairo_surface_destroy(expected);
        return same;
    }

    void fake(uint8_t type, uint8_t detail, int16_t rootX = 0, int16_t rootY = 0)
    {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(x())).data;
        xcb_test_fake_input(x(), type, detail, XCB_CURRENT_TIME, screen->root, rootX, rootY, 0);
        std::free(xcb_get_input_focus_reply(x(), xcb_get_input_focus(x()), nullptr));
        host->run(instance->plugin, 15ms);
    }

    static inline std::unique_ptr<Hosting::XvfbServer> server;
    static inline std::string startError;
    static inline xcb_connection_t* keeper = nullptr;
    std::unique_ptr<Hosting::ParentWindow> parent;
    const clap_plugin_gui_t* gui = nullptr;
    Host* host = nullptr;
    Instance* instance = nullptr;
};

TEST_F(ClapGuiTest, ShowsTheEditorAtScalesOneAndTwoAndFollowsTheHost)
{
    Module module;
    for (double scale : {1.0, 2.0})
    {
        Host host;
        Instance instance(module, host, kStereoId);
        open(host, instance, scale);
        EXPECT_TRUE(runUntil([&] { return shows(0.5, false, false, scale); })) << scale;

        const auto* params = instance.extension<clap_plugin_params_t>(CLAP_EXT_PARAMS);
        InputEvents in;
        in.addValue(0, kDriveParameter.id, 18.0);
        in.addValue(0, kHQParameter.id, 1.0);
        params->flush(instance.plugin, &in.list, nullptr);
        EXPECT_TRUE(runUntil([&] { return shows(1.0, true, false, scale); })) << scale;
        gui->destroy(instance.plugin);
        EXPECT_TRUE(runUntil([&] { return editorWindow() == 0; }));
        EXPECT_TRUE(host.timers.empty());
        EXPECT_TRUE(host.descriptors.empty());
    }
}

TEST_F(ClapGuiTest, ADragReachesTheHostAsParameterEvents)
{
    Module module;
    Host host;
    Instance instance(module, host, kStereoId);
    open(host, instance, 1.0);
    ASSERT_TRUE(runUntil([&] { return shows(0.5, false, false, 1.0); }));
    // The knob's centre pressed and dragged 60 pixels up: Drive 0.8.
    fake(XCB_MOTION_NOTIFY, 0, 84, 73);
    fake(XCB_BUTTON_PRESS, 1);
    for (int16_t y = 63; y >= 13; y -= 10)
        fake(XCB_MOTION_NOTIFY, 0, 84, y);
    fake(XCB_BUTTON_RELEASE, 1);
    EXPECT_GT(host.flushRequests, 0);

    const auto* params = instance.extension<clap_plugin_params_t>(CLAP_EXT_PARAMS);
    OutputEvents out;
    params->flush(instance.plugin, nullptr, &out.list);
    ASSERT_GE(out.pushed.size(), 3u);
    EXPECT_EQ(out.pushed.front().type, CLAP_EVENT_PARAM_GESTURE_BEGIN);
    EXPECT_EQ(out.pushed.back().type, CLAP_EVENT_PARAM_GESTURE_END);
    for (const OutputEvents::Pushed& pushed : out.pushed)
        EXPECT_EQ(pushed.id, kDriveParameter.id);
    // In the parameter's plain units: Drive 0.8 is 10.8 dB.
    EXPECT_FLOAT_EQ(static_cast<float>(out.pushed[out.pushed.size() - 2].value), 10.8f);
    double value = 0.0;
    ASSERT_TRUE(params->get_value(instance.plugin, kDriveParameter.id, &value));
    EXPECT_FLOAT_EQ(static_cast<float>(value), 10.8f);
    EXPECT_TRUE(runUntil([&] { return shows(0.8, false, false, 1.0); }));
    gui->destroy(instance.plugin);
}

TEST_F(ClapGuiTest, RunsOnTimersOrDescriptorsAndRefusesAHostWithNeither)
{
    Module module;
    const Host::Offers offers[] = {{true, true, true, false}, {true, true, false, true}};
    for (const Host::Offers& offer : offers)
    {
        Host host(offer);
        Instance instance(module, host, kStereoId);
        open(host, instance, 1.0);
        EXPECT_TRUE(runUntil([&] { return shows(0.5, false, false, 1.0); }));
        gui->destroy(instance.plugin);
        EXPECT_TRUE(host.timers.empty());
        EXPECT_TRUE(host.descriptors.empty());
    }
    Host host(Host::Offers{true, true, false, false});
    Instance instance(module, host, kStereoId);
    const auto* gui = instance.extension<clap_plugin_gui_t>(CLAP_EXT_GUI);
    EXPECT_FALSE(gui->create(instance.plugin, CLAP_WINDOW_API_X11, false));
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    EXPECT_FALSE(gui->get_size(instance.plugin, &width, &height));
}

} // namespace
} // namespace ferrovane::test
