// The editor of the built module in a real Win32 window (under Wine on a
// private X server): the module loaded as a host loads it, its controller
// made by the factory, the view attached to a parent HWND of this program.
// The window's pixels against the module's own images, the window timer's
// refresh, mouse edits reaching the host's component handler, two editors
// at once, and the clean-up; the same at display scales, and a child window
// sized larger than the editor.
#include "base/smartpointer.h"
#include "class_ids.h"
#include "editor/editor_images.h"
#include "editor/editor_layout.h"
#include "hosting/hostapplication.h"
#include "hosting/module.h"
#include "hosting/plugframe.h"
#include "parameter_ids.h"
#include "pluginterfaces/gui/iplugview.h"
#include "pluginterfaces/gui/iplugviewcontentscalesupport.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "support/component_handler_recorder.h"
#include "vstgui/cgeometry.h"
#include "window_picture.h"

#include <windows.h>

#include <gdiplus.h>

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace std::chrono_literals;
using Call = Hosting::HandlerCall;

const std::string kModulePath = FERROVANE_MODULE;

constexpr int kWidth = 169;
constexpr int kHeight = 133;
constexpr int kKnobSide = 49;
constexpr int kSwitchSide = 18;
constexpr POINT kKnob{60, 49};
constexpr POINT kHQSwitch{19, 108};
constexpr POINT kBWSwitch{132, 108};
// Blending may round differently from the reference blend below.
constexpr int kTolerance = 2;

using win32test::Picture;

// A "DATA" resource of the module decoded by GDI+, not premultiplied.
Picture decodeResource(HMODULE module, const wchar_t* name)
{
    Picture picture;
    HRSRC found = ::FindResourceW(module, name, L"DATA");
    HGLOBAL loaded = found != nullptr ? ::LoadResource(module, found) : nullptr;
    const void* bytes = loaded != nullptr ? ::LockResource(loaded) : nullptr;
    if (bytes == nullptr)
        return picture;
    const DWORD size = ::SizeofResource(module, found);
    HGLOBAL copy = ::GlobalAlloc(GMEM_MOVEABLE, size);
    std::memcpy(::GlobalLock(copy), bytes, size);
    ::GlobalUnlock(copy);
    IStream* stream = nullptr;
    if (::CreateStreamOnHGlobal(copy, TRUE, &stream) != S_OK)
        return picture;
    {
        Gdiplus::Bitmap bitmap(stream);
        Gdiplus::BitmapData data{};
        const Gdiplus::Rect all(0, 0, static_cast<INT>(bitmap.GetWidth()),
                                static_cast<INT>(bitmap.GetHeight()));
        if (bitmap.GetLastStatus() == Gdiplus::Ok &&
            bitmap.LockBits(&all, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &data) ==
                Gdiplus::Ok)
        {
            picture.width = all.Width;
            picture.height = all.Height;
            for (int y = 0; y < all.Height; ++y)
            {
                const auto* row = reinterpret_cast<const std::uint32_t*>(
                    static_cast<const unsigned char*>(data.Scan0) + y * data.Stride);
                picture.pixels.insert(picture.pixels.end(), row, row + all.Width);
            }
            bitmap.UnlockBits(&data);
        }
    }
    stream->Release();
    return picture;
}

// `over` blended onto the opaque `under` with over's alpha.
std::uint32_t blend(std::uint32_t under, std::uint32_t over)
{
    const unsigned alpha = over >> 24;
    std::uint32_t out = 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8)
    {
        const unsigned top = over >> shift & 0xFF;
        const unsigned bottom = under >> shift & 0xFF;
        out |= ((top * alpha + bottom * (255 - alpha) + 127) / 255) << shift;
    }
    return out;
}

bool closeTo(std::uint32_t a, std::uint32_t b)
{
    for (int shift = 0; shift < 24; shift += 8)
    {
        const int difference =
            static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF);
        if (std::abs(difference) > kTolerance)
            return false;
    }
    return true;
}

LRESULT CALLBACK parentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::DefWindowProcW(window, message, wParam, lParam);
}

constexpr const wchar_t* kParentClass = L"FerrovaneTestHostParent";

class EditorWindowTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        Gdiplus::GdiplusStartupInput input;
        Gdiplus::GdiplusStartup(&gdiplusToken, &input, nullptr);
        WNDCLASSEXW parentClass{};
        parentClass.cbSize = sizeof parentClass;
        parentClass.lpfnWndProc = &parentProc;
        parentClass.hInstance = ::GetModuleHandleW(nullptr);
        parentClass.lpszClassName = kParentClass;
        ::RegisterClassExW(&parentClass);
        // The host's main window, once: Wine takes a while to withdraw a top-level window.
        mainWindow = ::CreateWindowExW(0, kParentClass, L"host", WS_POPUP | WS_VISIBLE, 0, 0, 400,
                                       300, nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
    }
    static void TearDownTestSuite()
    {
        ::DestroyWindow(mainWindow);
        ::UnregisterClassW(kParentClass, ::GetModuleHandleW(nullptr));
        Gdiplus::GdiplusShutdown(gdiplusToken);
    }

    void SetUp() override
    {
        std::string error;
        module = Hosting::Module::load(kModulePath, error);
        ASSERT_NE(module, nullptr) << error;
        loadImages(0);
        ASSERT_EQ(background.width, kWidth);
        ASSERT_EQ(background.height, kHeight);
        ASSERT_EQ(knobStrip.height, 63 * kKnobSide);
        ASSERT_EQ(switchStrip.height, 2 * kSwitchSide);

        void* obj = nullptr;
        ASSERT_EQ(module->getFactory()->createInstance(
                      reinterpret_cast<const char*>(ferrovane::QTZ_ControllerUID.toTUID()),
                      IEditController::iid, &obj),
                  kResultOk);
        controller = owned(static_cast<IEditController*>(obj));
        ASSERT_EQ(controller->initialize(host->unknownCast()), kResultOk);
        ASSERT_EQ(controller->setComponentHandler(handler), kResultOk);
        parent = openParent();
        ASSERT_NE(parent, nullptr);
    }

    void TearDown() override
    {
        for (HWND window : parents)
            ::DestroyWindow(window);
        if (controller)
        {
            EXPECT_EQ(controller->terminate(), kResultOk);
            controller = nullptr;
        }
        if (module)
        {
            std::string error;
            EXPECT_TRUE(module->unload(error)) << error;
        }
    }

    // The module's images for the shipped scale with index `index`, which
    // the expected pictures are made of from now on.
    void loadImages(int index)
    {
        const auto handle = static_cast<HMODULE>(module->getHandle());
        const auto stored = [](const char* name)
        {
            std::wstring upper;
            for (const char* c = name; *c != 0; ++c)
                upper += static_cast<wchar_t>(std::toupper(static_cast<unsigned char>(*c)));
            return upper;
        };
        background = decodeResource(handle, stored(ferrovane::kBackgroundImage[index]).c_str());
        knobStrip = decodeResource(handle, stored(ferrovane::kKnobImage[index]).c_str());
        switchStrip = decodeResource(handle, stored(ferrovane::kSwitchImage[index]).c_str());
        scale = ferrovane::kImageScales[index];
    }

    // A parent window as hosts give it: a child of their main window.
    HWND openParent()
    {
        HWND window = ::CreateWindowExW(0, kParentClass, L"", WS_CHILD | WS_VISIBLE, 0, 0, 400, 300,
                                        mainWindow, nullptr, ::GetModuleHandleW(nullptr), nullptr);
        parents.push_back(window);
        return window;
    }

    // A view from createView, attached as a host attaches it.
    IPtr<IPlugView> attach(HWND window, Hosting::PlugFrame* plugFrame)
    {
        IPtr<IPlugView> view = owned(controller->createView(ViewType::kEditor));
        EXPECT_TRUE(view);
        if (!view)
            return view;
        EXPECT_EQ(view->isPlatformTypeSupported(kPlatformTypeHWND), kResultTrue);
        EXPECT_EQ(view->setFrame(plugFrame), kResultTrue);
        EXPECT_EQ(view->attached(window, kPlatformTypeHWND), kResultOk);
        return view;
    }
    IPtr<IPlugView> attach() { return attach(parent, plugFrame); }

    // The host's close sequence.
    static void remove(IPlugView& view)
    {
        EXPECT_EQ(view.setFrame(nullptr), kResultTrue);
        EXPECT_EQ(view.removed(), kResultOk);
    }

    static HWND editorWindow(HWND window) { return ::GetWindow(window, GW_CHILD); }

    // Delivers the thread's messages, counting window timer messages, until
    // `done` holds or `limit` has passed; whether it came to hold.
    bool pump(const std::function<bool()>& done, std::chrono::milliseconds limit)
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        for (;;)
        {
            MSG message;
            while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            {
                timerMessages += message.message == WM_TIMER;
                ::TranslateMessage(&message);
                ::DispatchMessageW(&message);
            }
            if (done())
                return true;
            if (std::chrono::steady_clock::now() >= end)
                return false;
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        }
    }

    // The window's pixels as the window manager holds them.
    static Picture capture(HWND window) { return win32test::captureWindow(window); }

    int scaled(int length) const { return static_cast<int>(VSTGUI::scaledLength(length, scale)); }

    // What the editor must show with the knob at `knobFrame` and the two
    // switches, from the images of the current scale; beyond the panel, the
    // panel's colour.
    std::uint32_t expectedPixel(int x, int y, int knobFrame, bool hq, bool bw) const
    {
        if (x >= background.width || y >= background.height)
        {
            constexpr auto panel = ferrovane::layout::kPanelColour;
            return 0xFF000000u | static_cast<std::uint32_t>(panel.red) << 16 |
                   static_cast<std::uint32_t>(panel.green) << 8 | panel.blue;
        }
        // Where a frame of `side` view pixels lies at the scale, and its side there.
        const auto place = [this](POINT corner, int side)
        {
            return VSTGUI::scaledRect(
                VSTGUI::CRect(corner.x, corner.y, corner.x + side, corner.y + side), scale);
        };
        const auto inside = [x, y](const VSTGUI::CRect& r)
        {
            return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
        };
        std::uint32_t pixel = background.at(x, y);
        const VSTGUI::CRect knob = place(kKnob, kKnobSide);
        const VSTGUI::CRect hqSwitch = place(kHQSwitch, kSwitchSide);
        const VSTGUI::CRect bwSwitch = place(kBWSwitch, kSwitchSide);
        if (inside(knob))
            pixel = blend(pixel,
                          knobStrip.at(static_cast<int>(x - knob.left),
                                       static_cast<int>(y - knob.top + knobFrame * knob.height())));
        if (inside(hqSwitch))
            pixel = blend(
                pixel, switchStrip.at(static_cast<int>(x - hqSwitch.left),
                                      static_cast<int>(y - hqSwitch.top + hq * hqSwitch.height())));
        if (inside(bwSwitch))
            pixel = blend(
                pixel, switchStrip.at(static_cast<int>(x - bwSwitch.left),
                                      static_cast<int>(y - bwSwitch.top + bw * bwSwitch.height())));
        return pixel;
    }

    // How many pixels differ from the expected picture, whose size is the
    // editor's at the scale unless given; -1 for a window of another size.
    int differences(HWND window, int knobFrame, bool hq, bool bw, int width = 0,
                    int height = 0) const
    {
        if (width == 0)
        {
            width = scaled(kWidth);
            height = scaled(kHeight);
        }
        const Picture shown = capture(window);
        if (shown.width != width || shown.height != height)
            return -1;
        int count = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                count += !closeTo(shown.at(x, y), expectedPixel(x, y, knobFrame, hq, bw));
        return count;
    }

    // Whether the window comes to show the picture within a generous time
    // (the refresh is every 50 ms; a loaded machine may be slow).
    bool comesToShow(HWND window, int knobFrame, bool hq, bool bw, int width = 0, int height = 0)
    {
        return pump([&] { return differences(window, knobFrame, hq, bw, width, height) == 0; }, 5s);
    }

    static void mouse(HWND window, UINT message, WPARAM keys, int x, int y)
    {
        ::SendMessageW(window, message, keys, MAKELPARAM(x, y));
    }

    static inline ULONG_PTR gdiplusToken = 0;
    static inline HWND mainWindow = nullptr;
    std::unique_ptr<Hosting::Module> module;
    Picture background;
    Picture knobStrip;
    Picture switchStrip;
    double scale = 1.0;
    IPtr<Hosting::HostApplication> host = owned(new Hosting::HostApplication);
    IPtr<Hosting::ComponentHandlerRecorder> handler = owned(new Hosting::ComponentHandlerRecorder);
    IPtr<Hosting::PlugFrame> plugFrame = owned(new Hosting::PlugFrame);
    IPtr<IEditController> controller;
    std::vector<HWND> parents;
    HWND parent = nullptr;
    int timerMessages = 0;
};

TEST_F(EditorWindowTest, AChildWindowShowsTheValuesAtTheFirstRefresh)
{
    ASSERT_EQ(controller->setParamNormalized(kHQId, 1.0), kResultOk);
    IPtr<IPlugView> view = attach();
    ASSERT_TRUE(view);
    ASSERT_EQ(plugFrame->getResizeRequests().size(), 1u);
    EXPECT_EQ(plugFrame->getResizeRequests()[0].getWidth(), kWidth);
    EXPECT_EQ(plugFrame->getResizeRequests()[0].getHeight(), kHeight);

    const HWND window = editorWindow(parent);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(::GetParent(window), parent);
    EXPECT_TRUE(::GetWindowLongPtrW(window, GWL_STYLE) & WS_CHILD);
    RECT client{};
    ASSERT_TRUE(::GetClientRect(window, &client));
    EXPECT_EQ(client.right, kWidth);
    EXPECT_EQ(client.bottom, kHeight);

    // Drive 0.5 shows the middle frame.
    EXPECT_TRUE(comesToShow(window, 31, true, false));
    EXPECT_EQ(differences(window, 31, true, false), 0);
    remove(*view);
}

TEST_F(EditorWindowTest, TheHostResizesTheWindowThroughOnSize)
{
    IPtr<IPlugView> view = attach();
    ASSERT_TRUE(view);
    const HWND window = editorWindow(parent);
    ASSERT_TRUE(comesToShow(window, 31, false, false));
    ViewRect larger(0, 0, kWidth + 50, kHeight + 50);
    ASSERT_EQ(view->checkSizeConstraint(&larger), kResultTrue);
    ASSERT_EQ(view->onSize(&larger), kResultOk);
    RECT client{};
    ASSERT_TRUE(::GetClientRect(window, &client));
    EXPECT_EQ(client.right, kWidth + 50);
    EXPECT_EQ(client.bottom, kHeight + 50);
    remove(*view);
}

// At each display scale: the size the host is asked for and the window's,
// the scale's own images at the first refresh, and a drag of the same
// physical distance (60 view pixels up) giving the same value.
TEST_F(EditorWindowTest, AtEachDisplayScaleTheScalesImagesAndDragsInViewPixels)
{
    ASSERT_EQ(controller->setParamNormalized(kHQId, 1.0), kResultOk);
    for (const int index : {0, 1, 2})
    {
        loadImages(index);
        SCOPED_TRACE(scale);
        ASSERT_EQ(background.width, scaled(kWidth));
        controller->setParamNormalized(kDriveId, 0.5);
        IPtr<IPlugView> view = owned(controller->createView(ViewType::kEditor));
        ASSERT_TRUE(view);
        FUnknownPtr<IPlugViewContentScaleSupport> scaling(view);
        ASSERT_TRUE(scaling);
        ASSERT_EQ(scaling->setContentScaleFactor(static_cast<float>(scale)), kResultOk);
        EXPECT_EQ(view->setFrame(plugFrame), kResultTrue);
        EXPECT_EQ(view->attached(parent, kPlatformTypeHWND), kResultOk);
        ASSERT_FALSE(plugFrame->getResizeRequests().empty());
        EXPECT_EQ(plugFrame->getResizeRequests().back().getWidth(), scaled(kWidth));
        EXPECT_EQ(plugFrame->getResizeRequests().back().getHeight(), scaled(kHeight));
        const HWND window = editorWindow(parent);
        RECT client{};
        ASSERT_TRUE(::GetClientRect(window, &client));
        EXPECT_EQ(client.right, scaled(kWidth));
        EXPECT_EQ(client.bottom, scaled(kHeight));
        EXPECT_TRUE(comesToShow(window, 31, true, false));

        handler->clear();
        mouse(window, WM_LBUTTONDOWN, MK_LBUTTON, scaled(84), scaled(73));
        mouse(window, WM_MOUSEMOVE, MK_LBUTTON, scaled(84), scaled(73) - scaled(60));
        mouse(window, WM_LBUTTONUP, 0, scaled(84), scaled(73) - scaled(60));
        const std::vector<Call>& calls = handler->getCalls();
        ASSERT_EQ(calls.size(), 3u);
        EXPECT_FLOAT_EQ(static_cast<float>(calls[1].value), 0.8f);
        remove(*view);
    }
}

// A host that never sets a factor: a DPI change of the monitor scales the
// editor; once the host has set one, the host's factor stands.
TEST_F(EditorWindowTest, AMonitorDpiChangeScalesTheEditorUnlessTheHostSetsTheFactor)
{
    constexpr UINT kDpiChanged = 0x02E0;
    IPtr<IPlugView> view = attach();
    ASSERT_TRUE(view);
    const HWND window = editorWindow(parent);
    RECT suggested{0, 0, 338, 266};
    ::SendMessageW(window, kDpiChanged, MAKEWPARAM(192, 192), reinterpret_cast<LPARAM>(&suggested));
    ViewRect size;
    ASSERT_EQ(view->getSize(&size), kResultTrue);
    EXPECT_EQ(size.getWidth(), 338);
    EXPECT_EQ(size.getHeight(), 266);
    EXPECT_EQ(plugFrame->getResizeRequests().back().getWidth(), 338);

    FUnknownPtr<IPlugViewContentScaleSupport> scaling(view);
    ASSERT_TRUE(scaling);
    ASSERT_EQ(scaling->setContentScaleFactor(1.5f), kResultOk);
    ::SendMessageW(window, kDpiChanged, MAKEWPARAM(96, 96), reinterpret_cast<LPARAM>(&suggested));
    ASSERT_EQ(view->getSize(&size), kResultTrue);
    EXPECT_EQ(size.getWidth(), 254);
    EXPECT_EQ(size.getHeight(), 200);
    remove(*view);
}

// As a host that sizes the child window itself: the rest shows the panel's
// colour and the controls stay where they were.
TEST_F(EditorWindowTest, AChildSizedLargerShowsThePanelColourBeyondThePanel)
{
    IPtr<IPlugView> view = attach();
    ASSERT_TRUE(view);
    const HWND window = editorWindow(parent);
    ASSERT_TRUE(comesToShow(window, 31, false, false));
    ::SetWindowPos(window, nullptr, 0, 0, 392, 133, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_TRUE(comesToShow(window, 31, false, false, 392, 133));
    controller->setParamNormalized(kDriveId, 1.0);
    EXPECT_TRUE(comesToShow(window, 62, false, false, 392, 133));
    remove(*view);
}

TEST_F(EditorWindowTest, TheWindowTimerDrawsAutomation)
{
    IPtr<IPlugView> view = attach();
    ASSERT_TRUE(view);
    const HWND window = editorWindow(parent);
    ASSERT_TRUE(comesToShow(window, 31, false, false));
    timerMessages = 0;
    controller->setParamNormalized(kDriveId, 1.0);
    controller->setParamNormalized(kBWId, 1.0);
    // Only stored: nothing is drawn before the next refresh tick.
    EXPECT_EQ(differences(window, 31, false, false), 0);
    EXPECT_TRUE(comesToShow(window, 62, false, true));
    EXPECT_GT(timerMessages, 0);
    remove(*view);
}

TEST_F(EditorWindowTest, AClickOnTheHQSwitchReachesTheHostAsOneEdit)
{
    ASSERT_EQ(controller->setParamNormalized(kHQId, 1.0), kResultOk);
    IPtr<IPlugView> view = attach();
    ASSERT_TRUE(view);
    const HWND window = editorWindow(parent);
    ASSERT_TRUE(comesToShow(window, 31, true, false));

    // Through the thread's message queue, as the system delivers a click.
    ::PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(28, 117));
    ::PostMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(28, 117));
    const std::vector<Call> expected = {
        {Call::kBeginEdit, kHQId}, {Call::kPerformEdit, kHQId, 0.0}, {Call::kEndEdit, kHQId}};
    EXPECT_TRUE(pump([&] { return handler->getCalls().size() >= expected.size(); }, 5s));
    EXPECT_EQ(handler->getCalls(), expected);
    EXPECT_EQ(::GetCapture(), nullptr);
    EXPECT_EQ(controller->getParamNormalized(kHQId), 0.0);
    EXPECT_TRUE(comesToShow(window, 31, false, false));
    remove(*view);
}

TEST_F(EditorWindowTest, KnobDragsTakeTheModifierKeysAndKeepTheMouseOutsideTheWindow)
{
    struct Case
    {
        const char* what;
        double start;
        int startFrame;
        WPARAM keys;
        int toY; // from the knob's centre at 84, 73
        float expected;
    };
    const Case cases[] = {
        {"60 pixels up", 0.5, 31, 0, 13, 0.8f},
        {"60 pixels up with Shift", 0.5, 31, MK_SHIFT, 13, 0.7f},
        {"100 pixels up, above the window", 0.5, 31, 0, -27, 1.0f},
        {"a control-click restores the default", 0.25, 15, MK_CONTROL, 73, 0.5f},
    };
    IPtr<IPlugView> view = attach();
    ASSERT_TRUE(view);
    const HWND window = editorWindow(parent);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Shown first: a control reports only values other than the one it last drew.
        controller->setParamNormalized(kDriveId, c.start);
        ASSERT_TRUE(comesToShow(window, c.startFrame, false, false));
        handler->clear();
        mouse(window, WM_LBUTTONDOWN, MK_LBUTTON | c.keys, 84, 73);
        EXPECT_EQ(::GetCapture(), window);
        mouse(window, WM_MOUSEMOVE, MK_LBUTTON | c.keys, 84, c.toY);
        mouse(window, WM_LBUTTONUP, c.keys, 84, c.toY);
        EXPECT_EQ(::GetCapture(), nullptr);

        const std::vector<Call>& calls = handler->getCalls();
        ASSERT_EQ(calls.size(), 3u);
        EXPECT_EQ(calls[0], (Call{Call::kBeginEdit, kDriveId}));
        EXPECT_EQ(calls[1].kind, Call::kPerformEdit);
        EXPECT_EQ(calls[1].id, kDriveId);
        EXPECT_FLOAT_EQ(static_cast<float>(calls[1].value), c.expected);
        EXPECT_EQ(calls[2], (Call{Call::kEndEdit, kDriveId}));
    }
    remove(*view);
}

TEST_F(EditorWindowTest, ADragEndsWithItsEditWhenAnotherWindowTakesTheMouse)
{
    IPtr<IPlugView> view = attach();
    ASSERT_TRUE(view);
    const HWND window = editorWindow(parent);
    ASSERT_TRUE(comesToShow(window, 31, false, false));
    mouse(window, WM_LBUTTONDOWN, MK_LBUTTON, 84, 73);
    mouse(window, WM_MOUSEMOVE, MK_LBUTTON, 84, 53);
    ::SetCapture(parent);
    const std::vector<Call>& calls = handler->getCalls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[1].kind, Call::kPerformEdit);
    EXPECT_FLOAT_EQ(static_cast<float>(calls[1].value), 0.6f);
    EXPECT_EQ(calls[2], (Call{Call::kEndEdit, kDriveId}));
    ::ReleaseCapture();
    // Moves that still come with the button held belong to no drag.
    mouse(window, WM_MOUSEMOVE, MK_LBUTTON, 84, 13);
    EXPECT_EQ(calls.size(), 3u);
    remove(*view);
}

TEST_F(EditorWindowTest, TwoEditorsAtOnceEachKeepTheirWindowAndTimer)
{
    const HWND secondParent = openParent();
    IPtr<Hosting::PlugFrame> secondFrame = owned(new Hosting::PlugFrame);
    IPtr<IPlugView> first = attach();
    IPtr<IPlugView> second = attach(secondParent, secondFrame);
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(comesToShow(editorWindow(parent), 31, false, false));
    EXPECT_TRUE(comesToShow(editorWindow(secondParent), 31, false, false));

    // The second goes on alone: its window, its class and its timer stay.
    remove(*first);
    EXPECT_EQ(editorWindow(parent), nullptr);
    controller->setParamNormalized(kDriveId, 0.0);
    EXPECT_TRUE(comesToShow(editorWindow(secondParent), 0, false, false));
    remove(*second);
    EXPECT_EQ(editorWindow(secondParent), nullptr);
}

TEST_F(EditorWindowTest, RemovedTheViewLeavesNothingAndAttachesAgain)
{
    IPtr<IPlugView> view = attach();
    ASSERT_TRUE(view);
    ASSERT_TRUE(comesToShow(editorWindow(parent), 31, false, false));
    remove(*view);
    EXPECT_EQ(editorWindow(parent), nullptr);
    // The timer went with the view: three refresh periods pass without one.
    timerMessages = 0;
    pump([] { return false; }, 150ms);
    EXPECT_EQ(timerMessages, 0);

    EXPECT_EQ(view->setFrame(plugFrame), kResultTrue);
    EXPECT_EQ(view->attached(parent, kPlatformTypeHWND), kResultOk);
    EXPECT_TRUE(comesToShow(editorWindow(parent), 31, false, false));
    remove(*view);
}

TEST_F(EditorWindowTest, TheParentDestroyedFirstTakesTheWindowWithIt)
{
    IPtr<IPlugView> view = attach();
    ASSERT_TRUE(view);
    ASSERT_TRUE(comesToShow(editorWindow(parent), 31, false, false));
    ASSERT_TRUE(::DestroyWindow(parent));
    parents.clear();
    pump([] { return false; }, 100ms);
    remove(*view);
}

TEST_F(EditorWindowTest, WithoutInitDllTheEditorFindsNoImagesAndStillOpensAndCloses)
{
    // A host that never calls InitDll: the toolkit has no module handle, so
    // no image is looked up in the module, and every bitmap measures 0 x 0.
    const std::string path = module->getLibraryPath();
    EXPECT_EQ(controller->terminate(), kResultOk);
    controller = nullptr;
    std::string error;
    ASSERT_TRUE(module->unload(error)) << error;
    module.reset();
    HMODULE library = ::LoadLibraryA(path.c_str());
    ASSERT_NE(library, nullptr);
    const auto getFactory = reinterpret_cast<GetFactoryProc>(
        reinterpret_cast<void*>(::GetProcAddress(library, "GetPluginFactory")));
    ASSERT_NE(getFactory, nullptr);
    IPtr<IPluginFactory> factory = owned(getFactory());
    ASSERT_TRUE(factory);
    void* obj = nullptr;
    ASSERT_EQ(factory->createInstance(
                  reinterpret_cast<const char*>(ferrovane::QTZ_ControllerUID.toTUID()),
                  IEditController::iid, &obj),
              kResultOk);
    controller = owned(static_cast<IEditController*>(obj));
    ASSERT_EQ(controller->initialize(host->unknownCast()), kResultOk);
    {
        IPtr<IPlugView> view = attach();
        ASSERT_TRUE(view);
        const HWND window = editorWindow(parent);
        ASSERT_NE(window, nullptr);
        RECT client{};
        ASSERT_TRUE(::GetClientRect(window, &client));
        EXPECT_EQ(client.right, 0);
        EXPECT_EQ(client.bottom, 0);
        // Its timer runs as ever; there is just nothing to draw.
        pump([] { return false; }, 100ms);
        EXPECT_GT(timerMessages, 0);
        remove(*view);
        EXPECT_EQ(editorWindow(parent), nullptr);
    }
    EXPECT_EQ(controller->terminate(), kResultOk);
    controller = nullptr;
    factory = nullptr;
    EXPECT_TRUE(::FreeLibrary(library));
}

} // namespace
