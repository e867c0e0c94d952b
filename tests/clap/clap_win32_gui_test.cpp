// The gui extension of the built 64-bit Ferrovane.clap in our test host under
// Wine: the editor embedded in a parent HWND shows, pixel for pixel, what the
// VST 3 module of the same build shows in the same place for the same values
// (pixels that tests/windows holds against the images) at display scales 1
// and 2 and after host parameter changes, and a drag reaches the host as
// parameter events between gestures.
#include "clap_test_host.h"

#include "base/smartpointer.h"
#include "class_ids.h"
#include "hosting/hostapplication.h"
#include "hosting/module.h"
#include "hosting/plugframe.h"
#include "parameter_table.h"
#include "pluginterfaces/gui/iplugview.h"
#include "pluginterfaces/gui/iplugviewcontentscalesupport.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "window_picture.h"

#include <windows.h>

#include <memory>

namespace
{

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace clap_test;
using namespace std::chrono_literals;
using ferrovane::kDriveParameter;
using ferrovane::kHQParameter;

constexpr char kStereoId[] = "example.vornhage.ferrovane.stereo";
constexpr const wchar_t* kParentClass = L"FerrovaneClapTestParent";

using win32test::Picture;

// The colours alone: what is read back of the alpha byte is no one's.
Picture capture(HWND window)
{
    Picture picture = win32test::captureWindow(window);
    for (std::uint32_t& pixel : picture.pixels)
        pixel &= 0xFFFFFF;
    return picture;
}

bool same(const Picture& a, const Picture& b)
{
    return a.width == b.width && a.height == b.height && a.pixels == b.pixels;
}

class ClapWin32GuiTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        WNDCLASSEXW parentClass{};
        parentClass.cbSize = sizeof parentClass;
        parentClass.lpfnWndProc = &::DefWindowProcW;
        parentClass.hInstance = ::GetModuleHandleW(nullptr);
        parentClass.lpszClassName = kParentClass;
        ::RegisterClassExW(&parentClass);
        mainWindow = ::CreateWindowExW(0, kParentClass, L"host", WS_POPUP | WS_VISIBLE, 0, 0, 800,
                                       400, nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
    }
    static void TearDownTestSuite()
    {
        ::DestroyWindow(mainWindow);
        ::UnregisterClassW(kParentClass, ::GetModuleHandleW(nullptr));
    }

    void TearDown() override { closeParent(); }

    // One parent at a time, in one place: the private X screen is small.
    HWND openParent()
    {
        closeParent();
        parent = ::CreateWindowExW(0, kParentClass, L"", WS_CHILD | WS_VISIBLE, 0, 0, 400, 300,
                                   mainWindow, nullptr, ::GetModuleHandleW(nullptr), nullptr);
        return parent;
    }
    void closeParent()
    {
        if (parent != nullptr)
            ::DestroyWindow(parent);
        parent = nullptr;
    }

    // The CLAP editor created, scaled and embedded as the gui extension's
    // order says.
    void open(Instance& instance, double scale)
    {
        gui = instance.extension<clap_plugin_gui_t>(CLAP_EXT_GUI);
        ASSERT_NE(gui, nullptr);
        EXPECT_TRUE(gui->is_api_supported(instance.plugin, CLAP_WINDOW_API_WIN32, false));
        EXPECT_FALSE(gui->is_api_supported(instance.plugin, CLAP_WINDOW_API_X11, false));
        const char* api = nullptr;
        bool floating = true;
        ASSERT_TRUE(gui->get_preferred_api(instance.plugin, &api, &floating));
        EXPECT_STREQ(api, CLAP_WINDOW_API_WIN32);
        EXPECT_FALSE(floating);
        ASSERT_TRUE(gui->create(instance.plugin, CLAP_WINDOW_API_WIN32, false));
        ASSERT_TRUE(gui->set_scale(instance.plugin, scale));
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        ASSERT_TRUE(gui->get_size(instance.plugin, &width, &height));
        EXPECT_EQ(width, static_cast<std::uint32_t>(169 * scale));
        EXPECT_EQ(height, static_cast<std::uint32_t>(133 * scale));
        clap_window_t window{CLAP_WINDOW_API_WIN32, {}};
        window.win32 = openParent();
        ASSERT_TRUE(gui->set_parent(instance.plugin, &window));
        ASSERT_TRUE(gui->show(instance.plugin));
    }

    // What the VST 3 module's editor shows at `scale` for Drive `drive`
    // (normalized) and HQ `hq`, as a VST 3 host shows it in the same place.
    Picture vst3Picture(Host& host, double scale, double drive, bool hq)
    {
        Picture picture;
        std::string error;
        std::unique_ptr<Hosting::Module> vst3 = Hosting::Module::load(FERROVANE_MODULE, error);
        EXPECT_NE(vst3, nullptr) << error;
        if (!vst3)
            return picture;
        void* obj = nullptr;
        vst3->getFactory()->createInstance(
            reinterpret_cast<const char*>(ferrovane::QTZ_ControllerUID.toTUID()),
            IEditController::iid, &obj);
        IPtr<IEditController> controller = owned(static_cast<IEditController*>(obj));
        IPtr<Hosting::HostApplication> application = owned(new Hosting::HostApplication);
        IPtr<Hosting::PlugFrame> plugFrame = owned(new Hosting::PlugFrame);
        if (controller && controller->initialize(application->unknownCast()) == kResultOk)
        {
            controller->setParamNormalized(kDriveParameter.id, drive);
            controller->setParamNormalized(kHQParameter.id, hq ? 1.0 : 0.0);
            IPtr<IPlugView> view = owned(controller->createView(ViewType::kEditor));
            FUnknownPtr<IPlugViewContentScaleSupport> scaling(view.get());
            if (view && scaling &&
                scaling->setContentScaleFactor(static_cast<float>(scale)) == kResultOk &&
                view->setFrame(plugFrame) == kResultTrue &&
                view->attached(openParent(), kPlatformTypeHWND) == kResultOk)
            {
                // Past the editor's first refresh (every 50 ms).
                host.run(nullptr, 300ms);
                picture = capture(editorWindow());
                view->setFrame(nullptr);
                view->removed();
            }
            controller->terminate();
        }
        // Released before the module's code goes.
        controller = nullptr;
        closeParent();
        EXPECT_TRUE(vst3->unload(error)) << error;
        EXPECT_FALSE(picture.pixels.empty());
        return picture;
    }

    HWND editorWindow() const { return ::GetWindow(parent, GW_CHILD); }

    // Delivers the thread's messages until `done` holds (true) or 5 s pass.
    bool runUntil(Host& host, const std::function<bool()>& done)
    {
        const auto end = std::chrono::steady_clock::now() + 5s;
        while (!done())
        {
            if (std::chrono::steady_clock::now() > end)
                return false;
            host.run(nullptr, 20ms);
        }
        return true;
    }

    bool shows(const Picture& expected) { return same(capture(editorWindow()), expected); }

    static inline HWND mainWindow = nullptr;
    HWND parent = nullptr;
    const clap_plugin_gui_t* gui = nullptr;
};

TEST_F(ClapWin32GuiTest, ShowsTheVst3EditorsPixelsAtScalesOneAndTwoAndFollowsTheHost)
{
    Module module;
    for (double scale : {1.0, 2.0})
    {
        SCOPED_TRACE(scale);
        Host host;
        const Picture defaults = vst3Picture(host, scale, 0.5, false);
        const Picture changed = vst3Picture(host, scale, 1.0, true);
        ASSERT_FALSE(same(defaults, changed));
        Instance instance(module, host, kStereoId);
        open(instance, scale);
        EXPECT_TRUE(runUntil(host, [&] { return shows(defaults); }));

        const auto* params = instance.extension<clap_plugin_params_t>(CLAP_EXT_PARAMS);
        InputEvents in;
        in.addValue(0, kDriveParameter.id, 18.0);
        in.addValue(0, kHQParameter.id, 1.0);
        params->flush(instance.plugin, &in.list, nullptr);
        EXPECT_TRUE(runUntil(host, [&] { return shows(changed); }));

        gui->destroy(instance.plugin);
        EXPECT_EQ(editorWindow(), nullptr);
    }
}

TEST_F(ClapWin32GuiTest, ADragReachesTheHostAsParameterEvents)
{
    Module module;
    Host host;
    Instance instance(module, host, kStereoId);
    open(instance, 1.0);
    const HWND window = editorWindow();
    ASSERT_NE(window, nullptr);
    // The knob's centre pressed and dragged 60 pixels up: Drive 0.8.
    ::SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(84, 73));
    ::SendMessageW(window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(84, 13));
    ::SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(84, 13));
    EXPECT_GT(host.flushRequests, 0);

    const auto* params = instance.extension<clap_plugin_params_t>(CLAP_EXT_PARAMS);
    OutputEvents out;
    params->flush(instance.plugin, nullptr, &out.list);
    ASSERT_GE(out.pushed.size(), 3u);
    EXPECT_EQ(out.pushed.front().type, CLAP_EVENT_PARAM_GESTURE_BEGIN);
    EXPECT_EQ(out.pushed.back().type, CLAP_EVENT_PARAM_GESTURE_END);
    EXPECT_FLOAT_EQ(static_cast<float>(out.pushed[out.pushed.size() - 2].value), 10.8f);
    gui->destroy(instance.plugin);
}

} // namespace
