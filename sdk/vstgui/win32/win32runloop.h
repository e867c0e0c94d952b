// Win32RunLoop: the toolkit's run loop on Windows, where every thread with
// windows has its own message loop: timers are window timers (WM_TIMER) of a
// message-only window of the user-interface thread. Window events need no
// watch there, so descriptor watches are refused.
#pragma once

#include "vstgui/platform/iplatformrunloop.h"

#include <memory>
#include <utility>
#include <vector>

namespace VSTGUI
{

class Win32RunLoop : public IPlatformRunLoop
{
public:
    // Null when its window cannot be made.
    static std::unique_ptr<Win32RunLoop> create();
    // Kills the timers and destroys the window.
    ~Win32RunLoop() override;

    bool registerTimer(IRunLoopTimerCallback* callback, unsigned intervalMs) override;
    void unregisterTimer(IRunLoopTimerCallback* callback) override;
    bool registerEventHandler(IRunLoopEventCallback* callback, int fd) override;
    void unregisterEventHandler(IRunLoopEventCallback* callback) override;

    // Called by the window for WM_TIMER.
    void timerFired(std::uintptr_t id);

private:
    explicit Win32RunLoop(void* window)
        : window(window)
    {
    }

    void* window;
    std::uintptr_t nextId = 1;
    std::vector<std::pair<std::uintptr_t, IRunLoopTimerCallback*>> timers;
};

} // namespace VSTGUI
