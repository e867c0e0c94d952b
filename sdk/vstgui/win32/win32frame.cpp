#include "vstgui/win32/win32frame.h"

#include "vstgui/cframe.h"
#include "vstgui/vstguieditorinterface.h"
#include "vstgui/win32/gdiplusbitmap.h"
#include "vstgui/win32/gdiplusdrawcontext.h"
#include "vstgui/win32/win32windowclass.h"

#include <windowsx.h>

#include <gdiplus.h>

#include <cmath>
#include <memory>
#include <new>

namespace VSTGUI
{

namespace
{

Win32WindowClass frameWindowClass(L"FerrovaneVSTGUIFrame", &Win32Frame::windowProc);

long modifiersOf(WPARAM keys)
{
    long flags = 0;
    if (keys & MK_SHIFT)
        flags |= kShift;
    if (keys & MK_CONTROL)
        flags |= kControl;
    if (::GetKeyState(VK_MENU) < 0)
        flags |= kAlt;
    return flags;
}

long heldButtonsOf(WPARAM keys)
{
    long flags = 0;
    if (keys & MK_LBUTTON)
        flags |= kLButton;
    if (keys & MK_MBUTTON)
        flags |= kMButton;
    if (keys & MK_RBUTTON)
        flags |= kRButton;
    return flags;
}

// Coordinates are signed: a captured pointer may be left of or above the window.
CPoint pointOf(LPARAM lParam)
{
    return CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
}

// Message numbers of per-monitor DPI awareness, which older headers lack.
constexpr UINT kDpiChanged = 0x02E0;
constexpr UINT kDpiChangedAfterParent = 0x02E3;
constexpr double kStandardDpi = 96.0;

// The window's DPI, where the system can tell (Windows 10 1607 on); 0 otherwise.
UINT dpiOf(HWND window)
{
    using GetDpiForWindow = UINT(WINAPI*)(HWND);
    static const auto get = reinterpret_cast<GetDpiForWindow>(reinterpret_cast<void*>(
        ::GetProcAddress(::GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
    return get != nullptr ? get(window) : 0;
}

} // namespace

std::unique_ptr<IPlatformFrame> IPlatformFrame::create(CFrame* frame, const CRect& size,
                                                       void* parent, IPlatformRunLoop*)
{
    if (frame == nullptr || parent == nullptr || !::IsWindow(static_cast<HWND>(parent)))
        return nullptr;
    std::unique_ptr<Win32Frame> win32(new (std::nothrow) Win32Frame(frame));
    if (!win32 || !win32->open(static_cast<HWND>(parent), size))
        return nullptr;
    return win32;
}

bool Win32Frame::open(HWND parent, const CRect& size)
{
    holdsGdiplus = acquireGdiplus();
    if (!holdsGdiplus)
        return false;
    holdsClass = frameWindowClass.acquire();
    if (!holdsClass)
        return false;
    window = ::CreateWindowExW(0, frameWindowClass.getName(), L"",
                               WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0,
                               static_cast<int>(size.width()), static_cast<int>(size.height()),
                               parent, nullptr, frameWindowClass.getInstance(), this);
    return window != nullptr;
}

Win32Frame::~Win32Frame()
{
    // If the host destroyed the parent first, the window went with it.
    if (window != nullptr)
    {
        ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        ::DestroyWindow(window);
    }
    if (holdsClass)
        frameWindowClass.release();
    if (holdsGdiplus)
        releaseGdiplus();
}

void Win32Frame::invalidRect(const CRect& rect)
{
    if (window == nullptr || rect.isEmpty())
        return;
    const RECT r{static_cast<LONG>(rect.left), static_cast<LONG>(rect.top),
                 static_cast<LONG>(rect.right), static_cast<LONG>(rect.bottom)};
    ::InvalidateRect(window, &r, FALSE);
}

void Win32Frame::setSize(CCoord width, CCoord height)
{
    if (window == nullptr || width <= 0 || height <= 0)
        return;
    ::SetWindowPos(window, nullptr, 0, 0, static_cast<int>(width), static_cast<int>(height),
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32Frame::setBackgroundColor(const CColor&)
{
}

CPoint Win32Frame::viewPoint(LPARAM lParam) const
{
    const CPoint where = pointOf(lParam);
    const double scale = frame->getScaleFactor();
    return CPoint(std::lround(static_cast<double>(where.x) / scale),
                  std::lround(static_cast<double>(where.y) / scale));
}

void Win32Frame::idle()
{
    if (window != nullptr)
        ::UpdateWindow(window);
}

void Win32Frame::setRunLoop(IPlatformRunLoop*)
{
}

LRESULT CALLBACK Win32Frame::windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE)
    {
        auto* created =
            static_cast<Win32Frame*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        created->window = hwnd;
        ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created));
    }
    auto* self = reinterpret_cast<Win32Frame*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (self == nullptr)
        return ::DefWindowProcW(hwnd, message, wParam, lParam);
    if (message == WM_NCDESTROY)
    {
        // Destroyed with the host's parent window: the frame keeps no handle.
        ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        self->window = nullptr;
        return ::DefWindowProcW(hwnd, message, wParam, lParam);
    }
    return self->handle(message, wParam, lParam);
}

LRESULT Win32Frame::handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_PAINT:
        paint();
        return 0;
    case WM_ERASEBKGND:
        // Everything is painted over in WM_PAINT.
        return 1;
    case WM_LBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_RBUTTONDOWN:
    {
        CPoint where = viewPoint(lParam);
        lastMouse = where;
        lastButtons = heldButtonsOf(wParam) | modifiersOf(wParam);
        ::SetCapture(window);
        frame->onMouseDown(where, lastButtons);
        return 0;
    }
    case WM_LBUTTONUP:
    case WM_MBUTTONUP:
    case WM_RBUTTONUP:
    {
        CPoint where = viewPoint(lParam);
        const long released = message == WM_LBUTTONUP   ? kLButton
                              : message == WM_MBUTTONUP ? kMButton
                                                        : kRButton;
        frame->onMouseUp(where, released | modifiersOf(wParam));
        if (heldButtonsOf(wParam) == 0 && ::GetCapture() == window)
            ::ReleaseCapture();
        return 0;
    }
    case WM_MOUSEMOVE:
    {
        CPoint where = viewPoint(lParam);
        lastMouse = where;
        lastButtons = heldButtonsOf(wParam) | modifiersOf(wParam);
        frame->onMouseMoved(where, lastButtons);
        return 0;
    }
    case WM_CAPTURECHANGED:
        // Another window took the mouse during a drag (a menu, a dialog, the
        // host): the drag ends where the mouse was last seen, and with it the
        // control's edit. After a release the frame has no drag left to end.
        if (reinterpret_cast<HWND>(lParam) != window)
            frame->onMouseUp(lastMouse, lastButtons);
        return 0;
    case kDpiChanged:
    case kDpiChangedAfterParent:
    {
        const UINT dpi = message == kDpiChanged ? HIWORD(wParam) : dpiOf(window);
        if (dpi != 0 && frame->getEditor() != nullptr)
            frame->getEditor()->platformScaleChanged(dpi / kStandardDpi);
        return 0;
    }
    case WM_MOUSEWHEEL:
        frame->onWheel(static_cast<float>(GET_WHEEL_DELTA_WPARAM(wParam)) / WHEEL_DELTA,
                       modifiersOf(GET_KEYSTATE_WPARAM(wParam)));
        return 0;
    default:
        return ::DefWindowProcW(window, message, wParam, lParam);
    }
}

void Win32Frame::paint()
{
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(window, &ps);
    if (dc == nullptr)
        return;
    const CRect area(ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right, ps.rcPaint.bottom);
    RECT client{};
    ::GetClientRect(window, &client);
    if (!area.isEmpty() && client.right > 0 && client.bottom > 0)
    {
        // Drawn into a back buffer first, so that the window never shows a half-drawn frame.
        Gdiplus::Bitmap buffer(client.right, client.bottom, PixelFormat32bppPARGB);
        {
            Gdiplus::Graphics graphics(&buffer);
            const double scale = frame->getScaleFactor();
            GdiplusDrawContext context(graphics, scale);
            frame->drawRect(&context, viewRectCovering(area, scale));
        }
        Gdiplus::Graphics target(dc);
        target.SetCompositingMode(Gdiplus::CompositingModeSourceCopy);
        target.DrawImage(&buffer, static_cast<INT>(area.left), static_cast<INT>(area.top),
                         static_cast<INT>(area.left), static_cast<INT>(area.top),
                         static_cast<INT>(area.width()), static_cast<INT>(area.height()),
                         Gdiplus::UnitPixel);
    }
    ::EndPaint(window, &ps);
}

} // namespace VSTGUI
