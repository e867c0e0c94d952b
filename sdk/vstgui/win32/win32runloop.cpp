#include "vstgui/win32/win32runloop.h"

#include "vstgui/win32/win32windowclass.h"

#include <algorithm>
#include <new>

namespace VSTGUI
{

namespace
{

LRESULT CALLBACK timerWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_TIMER)
    {
        if (auto* loop =
                reinterpret_cast<Win32RunLoop*>(::GetWindowLongPtrW(window, GWLP_USERDATA)))
            loop->timerFired(static_cast<std::uintptr_t>(wParam));
        return 0;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

Win32WindowClass timerWindowClass(L"FerrovaneVSTGUITimerWindow", &timerWindowProc);

} // namespace

std::unique_ptr<Win32RunLoop> Win32RunLoop::create()
{
    if (!timerWindowClass.acquire())
        return nullptr;
    HWND window = ::CreateWindowExW(0, timerWindowClass.getName(), L"", 0, 0, 0, 0, 0, HWND_MESSAGE,
                                    nullptr, timerWindowClass.getInstance(), nullptr);
    std::unique_ptr<Win32RunLoop> loop(window != nullptr ? new (std::nothrow) Win32RunLoop(window)
                                                         : nullptr);
    if (!loop)
    {
        if (window != nullptr)
            ::DestroyWindow(window);
        timerWindowClass.release();
        return nullptr;
    }
    ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(loop.get()));
    return loop;
}

Win32RunLoop::~Win32RunLoop()
{
    HWND hwnd = static_cast<HWND>(window);
    for (const auto& timer : timers)
        ::KillTimer(hwnd, timer.first);
    ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    ::DestroyWindow(hwnd);
    timerWindowClass.release();
}

bool Win32RunLoop::registerTimer(IRunLoopTimerCallback* callback, unsigned intervalMs)
{
    if (callback == nullptr || intervalMs == 0)
        return false;
    const auto registered = std::find_if(timers.begin(), timers.end(),
                                         [&](const auto& t) { return t.second == callback; });
    if (registered != timers.end())
        return false;
    try
    {
        timers.emplace_back(nextId, callback);
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
    if (::SetTimer(static_cast<HWND>(window), nextId, intervalMs, nullptr) == 0)
    {
        timers.pop_back();
        return false;
    }
    ++nextId;
    return true;
}

void Win32RunLoop::unregisterTimer(IRunLoopTimerCallback* callback)
{
    const auto registered = std::find_if(timers.begin(), timers.end(),
                                         [&](const auto& t) { return t.second == callback; });
    if (registered == timers.end())
        return;
    ::KillTimer(static_cast<HWND>(window), registered->first);
    timers.erase(registered);
}

bool Win32RunLoop::registerEventHandler(IRunLoopEventCallback*, int)
{
    return false;
}

void Win32RunLoop::unregisterEventHandler(IRunLoopEventCallback*)
{
}

void Win32RunLoop::timerFired(std::uintptr_t id)
{
    // A WM_TIMER already queued when its timer was killed finds nothing here.
    const auto registered =
        std::find_if(timers.begin(), timers.end(), [&](const auto& t) { return t.first == id; });
    if (registered != timers.end())
        registered->second->onTimerFired();
}

} // namespace VSTGUI
