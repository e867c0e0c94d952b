// The gui extension of the built Ferrovane.clap in our test host, on a
// private Xvfb: the editor embedded in a parent window at display scales 1
// and 2 shows what the editor's drawing code draws, host parameter changes
// redraw it, a drag reaches the host as parameter events between gestures
// (a gesture's begin waiting while the host's list is full),
// and the run loop works on the host's timers, its descriptors or both.
#include "clap_test_host.h"

#include "parameter_table.h"
#include "support/editor_window_check.h"
#include "support/xvfb_fixture.h"

#include <xcb/xcb.h>

namespace ferrovane::test
{
namespace
{

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace clap_test;
using namespace std::chrono_literals;

constexpr char kStereoId[] = "example.vornhage.ferrovane.stereo";

class ClapGuiTest : public XvfbFixture<>
{
protected:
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
        clap_gui_resize_hints_t hints{true, true, true, 1, 1};
        ASSERT_TRUE(gui->get_resize_hints(instance.plugin, &hints));
        EXPECT_FALSE(hints.can_resize_horizontally || hints.can_resize_vertically ||
                     hints.preserve_aspect_ratio);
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
        return windowShowsEditor(x(), onlyChild(), FERROVANE_LV2_BUNDLE "/", drive, hq, bw, scale);
    }

    void fake(uint8_t type, uint8_t detail, int16_t rootX = 0, int16_t rootY = 0)
    {
        fakeInput(type, detail, rootX, rootY);
        host->run(instance->plugin, 15ms);
    }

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
        EXPECT_TRUE(runUntil([&] { return onlyChild() == 0; }));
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
    // A host list with no room: the gesture's begin waits for the next one.
    OutputEvents full;
    full.capacity = 0;
    params->flush(instance.plugin, nullptr, &full.list);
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
