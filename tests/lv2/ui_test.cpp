// The LV2 UI of the built bundle in a small host of our own, on a private
// Xvfb: the library loaded with dlopen, the UI instantiated in a parent
// window with and without the optional features, driven by its idle
// interface. Its window shows what the editor's drawing code draws, a drag
// reaches the port-write function between touch gestures, port events move
// the controls, and cleanup takes the window away.
#include "lv2/lv2_identity.h"
#include "lv2/lv2_ports.h"
#include "lv2/lv2_turtle.h"
#include "support/editor_window_check.h"
#include "support/xvfb_fixture.h"

#include <dlfcn.h>
#include <lv2/ui/ui.h>
#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace ferrovane::test
{
namespace
{

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace std::chrono_literals;

struct Write
{
    std::uint32_t port;
    float value;
};

struct Touch
{
    std::uint32_t port;
    bool grabbed;
};

// What the host saw, in order.
struct HostRecord
{
    std::vector<Write> writes;
    std::vector<Touch> touches;
    std::vector<std::pair<int, int>> sizes;
};

void recordWrite(LV2UI_Controller controller, uint32_t port, uint32_t size, uint32_t format,
                 const void* buffer)
{
    if (format == 0 && size == sizeof(float))
        static_cast<HostRecord*>(controller)
            ->writes.push_back({port, *static_cast<const float*>(buffer)});
}

void recordTouch(LV2UI_Feature_Handle handle, uint32_t port, bool grabbed)
{
    static_cast<HostRecord*>(handle)->touches.push_back({port, grabbed});
}

int recordSize(LV2UI_Feature_Handle handle, int width, int height)
{
    static_cast<HostRecord*>(handle)->sizes.emplace_back(width, height);
    return 0;
}

class UiTest : public XvfbFixture<>
{
protected:
    static void SetUpTestSuite()
    {
        XvfbFixture::SetUpTestSuite();
        library = ::dlopen(FERROVANE_LV2_BUNDLE "/" FERROVANE_LV2_UI_BINARY, RTLD_NOW | RTLD_LOCAL);
    }
    static void TearDownTestSuite()
    {
        if (library != nullptr)
            ::dlclose(library);
        XvfbFixture::TearDownTestSuite();
    }

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(XvfbFixture::SetUp());
        ASSERT_NE(library, nullptr) << ::dlerror();
        auto entry =
            reinterpret_cast<LV2UI_DescriptorFunction>(::dlsym(library, "lv2ui_descriptor"));
        ASSERT_NE(entry, nullptr);
        descriptor = entry(0);
        ASSERT_NE(descriptor, nullptr);
        EXPECT_EQ(entry(1), nullptr);
    }
    void TearDown() override
    {
        if (ui != nullptr)
            descriptor->cleanup(ui);
        XvfbFixture::TearDown();
    }

    // The UI as a host instantiates it, offering resize and touch or not.
    void instantiate(bool offerOptional)
    {
        std::vector<const LV2_Feature*> list{&parentFeature, &idleFeature};
        parentFeature.data = parent->getHandle();
        if (offerOptional)
        {
            list.push_back(&resizeFeature);
            list.push_back(&touchFeature);
        }
        list.push_back(nullptr);
        ui = descriptor->instantiate(descriptor, lv2::kStereoVariant.uri, FERROVANE_LV2_BUNDLE "/",
                                     recordWrite, &record, &widget, list.data());
        ASSERT_NE(ui, nullptr);
        idle = static_cast<const LV2UI_Idle_Interface*>(
            descriptor->extension_data(LV2_UI__idleInterface));
        ASSERT_NE(idle, nullptr);
    }

    void portEvent(const lv2::ControlPort& port, float value)
    {
        descriptor->port_event(ui, port.index, sizeof value, 0, &value);
    }

    // Idles as a host's GUI timer does until `done` or a generous limit.
    bool idleUntil(const std::function<bool()>& done)
    {
        const auto end = std::chrono::steady_clock::now() + 5s;
        while (!done())
        {
            if (std::chrono::steady_clock::now() > end)
                return false;
            EXPECT_EQ(idle->idle(ui), 0);
            std::this_thread::sleep_for(10ms);
        }
        return true;
    }

    xcb_window_t window() const
    {
        return static_cast<xcb_window_t>(reinterpret_cast<std::uintptr_t>(widget));
    }
    // Whether the window shows what the editor draws for these values.
    bool shows(double drive, bool hq, bool bw)
    {
        return windowShowsEditor(x(), window(), FERROVANE_LV2_BUNDLE "/", drive, hq, bw, 1.0);
    }

    void fake(uint8_t type, uint8_t detail, int16_t rootX = 0, int16_t rootY = 0)
    {
        fakeInput(type, detail, rootX, rootY);
        for (int i = 0; i < 3; ++i)
        {
            idle->idle(ui);
            std::this_thread::sleep_for(5ms);
        }
    }

    // Presses the knob's centre and drags it 60 pixels up: Drive 0.8.
    void dragKnob()
    {
        fake(XCB_MOTION_NOTIFY, 0, 84, 73);
        fake(XCB_BUTTON_PRESS, 1);
        for (int16_t y = 63; y >= 13; y -= 10)
            fake(XCB_MOTION_NOTIFY, 0, 84, y);
        fake(XCB_BUTTON_RELEASE, 1);
    }

    static inline void* library = nullptr;
    const LV2UI_Descriptor* descriptor = nullptr;
    HostRecord record;
    LV2UI_Resize resize{&record, recordSize};
    LV2UI_Touch touch{&record, recordTouch};
    LV2_Feature parentFeature{LV2_UI__parent, nullptr};
    LV2_Feature idleFeature{LV2_UI__idleInterface, nullptr};
    LV2_Feature resizeFeature{LV2_UI__resize, &resize};
    LV2_Feature touchFeature{LV2_UI__touch, &touch};
    LV2UI_Widget widget = nullptr;
    LV2UI_Handle ui = nullptr;
    const LV2UI_Idle_Interface* idle = nullptr;
};

TEST_F(UiTest, ShowsTheEditorInTheParentAndFollowsPortEvents)
{
    instantiate(true);
    EXPECT_EQ(children(), std::vector<xcb_window_t>{window()});
    ASSERT_EQ(record.sizes.size(), 1u);
    EXPECT_EQ(record.sizes[0], std::make_pair(169, 133));
    EXPECT_TRUE(idleUntil([&] { return shows(0.5, false, false); }));

    portEvent(lv2::kDrivePort, 18.0f);
    portEvent(lv2::kHQPort, 1.0f);
    EXPECT_TRUE(idleUntil([&] { return shows(1.0, true, false); }));
    // Out of range and NaN: Drive is held to its scale, NaN is ignored.
    portEvent(lv2::kDrivePort, -100.0f);
    portEvent(lv2::kDrivePort, std::numeric_limits<float>::quiet_NaN());
    portEvent(lv2::kBWPort, 1.0f);
    EXPECT_TRUE(idleUntil([&] { return shows(0.0, true, true); }));
    // Port events are the host's news, not edits to send back.
    EXPECT_TRUE(record.writes.empty());

    descriptor->cleanup(ui);
    ui = nullptr;
    const auto end = std::chrono::steady_clock::now() + 5s;
    while (!children().empty() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(10ms);
    EXPECT_TRUE(children().empty());
}

TEST_F(UiTest, ADragWritesTheDrivePortBetweenTouches)
{
    instantiate(true);
    ASSERT_TRUE(idleUntil([&] { return shows(0.5, false, false); }));
    dragKnob();
    ASSERT_TRUE(idleUntil([&] { return record.touches.size() == 2; }));
    EXPECT_EQ(record.touches[0].port, lv2::kDrivePort.index);
    EXPECT_TRUE(record.touches[0].grabbed);
    EXPECT_EQ(record.touches[1].port, lv2::kDrivePort.index);
    EXPECT_FALSE(record.touches[1].grabbed);
    ASSERT_FALSE(record.writes.empty());
    for (const Write& write : record.writes)
        EXPECT_EQ(write.port, lv2::kDrivePort.index);
    // In the port's own scale: Drive 0.8 shows 10.8 dB.
    EXPECT_FLOAT_EQ(record.writes.back().value, 10.8f);
    EXPECT_TRUE(idleUntil([&] { return shows(0.8, false, false); }));
}

TEST_F(UiTest, WorksWithoutResizeOrTouch)
{
    instantiate(false);
    ASSERT_TRUE(idleUntil([&] { return shows(0.5, false, false); }));
    dragKnob();
    ASSERT_TRUE(idleUntil([&] { return !record.writes.empty(); }));
    EXPECT_TRUE(record.touches.empty());
    EXPECT_TRUE(record.sizes.empty());
    EXPECT_TRUE(idleUntil([&] { return shows(0.8, false, false); }));
}

// The Turtle's lv2:extensionData, as prefixed names of the UI extension,
// against what extension_data answers among the UI extension's interfaces.
TEST_F(UiTest, TurtleListsTheExtensionDataItAnswers)
{
    std::ifstream file(FERROVANE_LV2_BUNDLE "/" + std::string(lv2::kUiFile));
    const std::string turtle((std::istreambuf_iterator<char>(file)),
                             std::istreambuf_iterator<char>());
    std::smatch listed;
    ASSERT_TRUE(std::regex_search(turtle, listed, std::regex("lv2:extensionData ([^.;]*)")));
    for (const char* uri : {LV2_UI__idleInterface, LV2_UI__showInterface, LV2_UI__resize})
    {
        const std::string name = "ui:" + std::string(uri).substr(std::strlen(LV2_UI_PREFIX));
        const bool inTurtle = std::regex_search(listed[1].str(), std::regex("\\b" + name + "\\b"));
        EXPECT_EQ(inTurtle, descriptor->extension_data(uri) != nullptr) << name;
    }
}

TEST_F(UiTest, RefusesAHostWithoutAParentWindow)
{
    const LV2_Feature* none[] = {&idleFeature, nullptr};
    EXPECT_EQ(descriptor->instantiate(descriptor, lv2::kMonoVariant.uri, FERROVANE_LV2_BUNDLE "/",
                                      recordWrite, &record, &widget, none),
              nullptr);
}

} // namespace
} // namespace ferrovane::test
