// The event loop that an editor's host lends it: timers, and (where the
// platform's window events arrive on a file descriptor) descriptor watches.
// Everything it calls back runs on the host's user-interface thread.
#pragma once

namespace VSTGUI
{

class IRunLoopTimerCallback
{
public:
    virtual void onTimerFired() = 0;

protected:
    ~IRunLoopTimerCallback() = default;
};

class IRunLoopEventCallback
{
public:
    // The descriptor is readable.
    virtual void onEventsPending() = 0;

protected:
    ~IRunLoopEventCallback() = default;
};

class IPlatformRunLoop
{
public:
    virtual ~IPlatformRunLoop() = default;

    // False when the loop refuses. One registration per callback; each stays
    // until it is unregistered.
    virtual bool registerTimer(IRunLoopTimerCallback* callback, unsigned intervalMs) = 0;
    virtual void unregisterTimer(IRunLoopTimerCallback* callback) = 0;
    virtual bool registerEventHandler(IRunLoopEventCallback* callback, int fd) = 0;
    virtual void unregisterEventHandler(IRunLoopEventCallback* callback) = 0;
};

} // namespace VSTGUI
