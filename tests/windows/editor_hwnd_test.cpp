// The editor of the built Windows module in a real window (under Wine, on a
// private X server): attached to a host's parent HWND as a child window,
// drawn from the DLL's images, refreshed by its window timer, and a click on
// the HQ switch reaching the host's component handler as one edit.
#include "base/fuid.h"
#include "base/smartpointer.h"
#include "hosting/componenthandlerrecorder.h"
#include "hosting/hostapplication.h"
#include "hosting/module.h"
#include "pluginterfaces/gui/iplugview.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/ivstplugview.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;
using Call = Hosting::HandlerCall;

namespace
{

constexpr ParamID kDriveId = 0;
constexpr ParamID kHQId = 3;
constexpr ParamID kBWId = 4;
constexpr int kWidth = 169;
constexpr int kHeight = 133;
const FUID kControllerId(0x813147F2, 0x9F3948F9, 0xBE959394, 0xE33A537E);

// Pixels as 0xRRGGBB, rows from the top.
struct Picture
{
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

// What the window shows, read back through its device context.
Picture capture(HWND window)
{
    Picture picture;
    RECT client{};
    ::GetClientRect(window, &client);
    picture.width = client.right;
    picture.height = client.bottom;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = picture.width;
    info.bmiHeader.biHeight = -picture.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC windowDc = ::GetDC(window);
    HDC memory = ::CreateCompatibleDC(windowDc);
    HBITMAP section = ::CreateDIBSection(windowDc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (section != nullptr && bits != nullptr)
    {
        HGDIOBJ old = ::SelectObject(memory, section);
        ::BitBlt(memory, 0, 0, picture.width, picture.height, windowDc, 0, 0, SRCCOPY);
        ::GdiFlush();
        const auto* words = static_cast<const std::uint32_t*>(bits);
        picture.pixels.assign(words, words + picture.width * picture.height);
        for (std::uint32_t& p : picture.pixels)
            p &= 0xFFFFFF;
        ::SelectObject(memory, old);
        ::DeleteObject(section);
    }
    ::DeleteDC(memory);
    ::ReleaseDC(window, windowDc);
    return picture;
}

// The background image as the module stores it, read without GDI+: a
// 24-bit bitmap with its rows bottom-up. The lower-case name finds the
// upper-case stored one.
Picture backgroundOf(HMODULE module)
{
    Picture picture;
    HRSRC found = ::FindResourceA(module, "vst_background.bmp", "data");
    if (found == nullptr)
        return picture;
    const auto* bytes =
        static_cast<const unsigned char*>(::LockResource(::LoadResource(module, found)));
    const DWORD size = ::SizeofResource(module, found);
    BITMAPFILEHEADER file;
    BITMAPINFOHEADER header;
    if (bytes == nullptr || size < sizeof file + sizeof header)
        return picture;
    std::memcpy(&file, bytes, sizeof file);
    std::memcpy(&header, bytes + sizeof file, sizeof header);
    if (header.biBitCount != 24 || header.biHeight <= 0)
        return picture;
    const int stride = (header.biWidth * 3 + 3) & ~3;
    if (file.bfOffBits + static_cast<DWORD>(stride) * header.biHeight > size)
        return picture;
    picture.width = header.biWidth;
    picture.height = header.biHeight;
    for (int y = 0; y < picture.height; ++y)
    {
        const unsigned char* row = bytes + file.bfOffBits + (picture.height - 1 - y) * stride;
        for (int x = 0; x < picture.width; ++x)
            picture.pixels.push_back(std::uint32_t{row[3 * x + 2]} << 16 |
                                     std::uint32_t{row[3 * x + 1]} << 8 | row[3 * x]);
    }
    return picture;
}

LRESULT CALLBACK hostWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::DefWindowProcW(window, message, wParam, lParam);
}

// Runs the thread's message loop until `done` or five seconds have passed.
bool pumpUntil(const std::function<bool()>& done)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < end)
    {
        MSG message;
        while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        {
            ::TranslateMessage(&message);
            ::DispatchMessageW(&message);
        }
        if (done())
            return true;
        ::Sleep(5);
    }
    return done();
}

void pumpFor(int milliseconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    pumpUntil([&] { return std::chrono::steady_clock::now() >= end; });
}

class EditorHwndTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string error;
        module = Hosting::Module::load(FERROVANE_BUNDLE, error);
        ASSERT_NE(module, nullptr) << error;
        void* obj = nullptr;
        ASSERT_EQ(module->getFactory()->createInstance(
                      reinterpret_cast<const char*>(kControllerId.toTUID()),
                      reinterpret_cast<const char*>(IEditController::iid), &obj),
                  kResultOk);
        controller = owned(static_cast<IEditController*>(obj));
        ASSERT_EQ(controller->initialize(host->unknownCast()), kResultOk);
        ASSERT_EQ(controller->setComponentHandler(handler), kResultOk);

        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = &hostWindowProc;
        windowClass.hInstance = ::GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"FerrovaneTestHostWindow";
        ::RegisterClassExW(&windowClass);
        parent = ::CreateWindowExW(0, windowClass.lpszClassName, L"host",
                                   WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300, nullptr,
                                   nullptr, windowClass.hInstance, nullptr);
        ASSERT_NE(parent, nullptr);
        pumpFor(100);
    }

    void TearDown() override
    {
        if (parent != nullptr)
            ::DestroyWindow(parent);
        if (controller)
        {
            EXPECT_EQ(controller->terminate(), kResultOk);
        }
        controller = nullptr;
        if (module)
        {
            std::string error;
            EXPECT_TRUE(module->unload(error)) << error;
        }
    }

    IPtr<IPlugView> attach()
    {
        IPtr<IPlugView> view = owned(controller->createView(ViewType::kEditor));
        EXPECT_TRUE(view);
        if (!view)
            return view;
        EXPECT_EQ(view->isPlatformTypeSupported(kPlatformTypeHWND), kResultTrue);
        EXPECT_EQ(view->attached(parent, kPlatformTypeHWND), kResultOk);
        return view;
    }

    HWND editorWindow() const { return ::FindWindowExW(parent, nullptr, nullptr, nullptr); }

    // The bounding box of the points that the editor reports for `id`.
    RECT areaOf(IPlugView* view, ParamID id) const
    {
        FUnknownPtr<IParameterFinder> finder(view);
        RECT area{kWidth, kHeight, 0, 0};
        for (int y = 0; finder && y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
            {
                ParamID found = 0;
                if (finder->findParameter(x, y, found) == kResultTrue && found == id)
                {
                    area.left = std::min<LONG>(area.left, x);
                    area.top = std::min<LONG>(area.top, y);
                    area.right = std::max<LONG>(area.right, x + 1);
                    area.bottom = std::max<LONG>(area.bottom, y + 1);
                }
            }
        return area;
    }

    std::unique_ptr<Hosting::Module> module;
    IPtr<Hosting::HostApplication> host = owned(new Hosting::HostApplication);
    IPtr<Hosting::ComponentHandlerRecorder> handler = owned(new Hosting::ComponentHandlerRecorder);
    IPtr<IEditController> controller;
    HWND parent = nullptr;
};

bool inside(const RECT& r, int x, int y)
{
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

TEST_F(EditorHwndTest, ChildOfTheHostWindowDrawnFromTheModuleImagesAndRefreshedByItsTimer)
{
    IPtr<IPlugView> view = attach();
    ASSERT_TRUE(view);
    const HWND window = editorWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(::GetParent(window), parent);
    EXPECT_TRUE(::GetWindowLongW(window, GWL_STYLE) & WS_CHILD);
    ViewRect size;
    ASSERT_EQ(view->getSize(&size), kResultOk);
    EXPECT_EQ(size.getWidth(), kWidth);
    EXPECT_EQ(size.getHeight(), kHeight);

    const Picture background = backgroundOf(reinterpret_cast<HMODULE>(module->getHandle()));
    ASSERT_EQ(background.width, kWidth);
    ASSERT_EQ(background.height, kHeight);
    const RECT knob = areaOf(view, kDriveId);
    const RECT hq = areaOf(view, kHQId);
    const RECT bw = areaOf(view, kBWId);
    ASSERT_LT(knob.left, knob.right);
    ASSERT_LT(hq.left, hq.right);
    ASSERT_LT(bw.left, bw.right);

    // Outside the controls the window shows the decoded background as it is;
    // the knob's transparent corners show it too, its cap does not.
    auto showsBackgroundOutsideTheControls = [&]
    {
        const Picture shown = capture(window);
        if (shown.width != kWidth || shown.height != kHeight)
            return false;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (!inside(knob, x, y) && !inside(hq, x, y) && !inside(bw, x, y) &&
                    shown.at(x, y) != background.at(x, y))
                    return false;
        return shown.at(knob.left, knob.top) == background.at(knob.left, knob.top) &&
               shown.at((knob.left + knob.right) / 2, (knob.top + knob.bottom) / 2) !=
                   background.at((knob.left + knob.right) / 2, (knob.top + knob.bottom) / 2);
    };
    EXPECT_TRUE(pumpUntil(showsBackgroundOutsideTheControls));

    // Automation only stores the value; the next timer tick draws it.
    const Picture before = capture(window);
    ASSERT_EQ(controller->setParamNormalized(kDriveId, 1.0), kResultOk);
    auto knobMoved = [&]
    {
        const Picture now = capture(window);
        for (int y = knob.top; y < knob.bottom; ++y)
            for (int x = knob.left; x < knob.right; ++x)
                if (now.at(x, y) != before.at(x, y))
                    return true;
        return false;
    };
    EXPECT_TRUE(pumpUntil(knobMoved));
    EXPECT_EQ(view->removed(), kResultOk);
    EXPECT_EQ(editorWindow(), nullptr);
}

TEST_F(EditorHwndTest, AClickOnTheHQSwitchReachesTheHostAsOneEdit)
{
    IPtr<IPlugView> view = attach();
    ASSERT_TRUE(view);
    const HWND window = editorWindow();
    ASSERT_NE(window, nullptr);
    const RECT hq = areaOf(view, kHQId);
    ASSERT_LT(hq.left, hq.right);
    const LPARAM where = MAKELPARAM((hq.left + hq.right) / 2, (hq.top + hq.bottom) / 2);
    ::PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, where);
    ::PostMessageW(window, WM_LBUTTONUP, 0, where);
    const std::vector<Call> expected = {
        {Call::kBeginEdit, kHQId}, {Call::kPerformEdit, kHQId, 1.0}, {Call::kEndEdit, kHQId}};
    EXPECT_TRUE(pumpUntil([&] { return handler->getCalls().size() >= expected.size(); }));
    EXPECT_EQ(handler->getCalls(), expected);
    EXPECT_EQ(controller->getParamNormalized(kHQId), 1.0);
    EXPECT_EQ(view->removed(), kResultOk);
}

} // namespace
