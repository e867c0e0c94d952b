// RunLoop: the host's Linux::IRunLoop, run on one thread. It watches the
// registered descriptors for readability and fires the registered timers;
// everything is dispatched from `runOnce` on the caller's thread. It holds
// a reference to every registered handler. Like the reference host it
// refuses null handlers, a zero interval and a descriptor registered
// twice (kInvalidArgument), and unknown handlers on unregistration
// (kResultFalse).
#pragma once

#include "base/fobject.h"
#include "base/smartpointer.h"
#include "pluginterfaces/gui/iplugview.h"

#include <chrono>
#include <functional>
#include <vector>

namespace Steinberg::Vst::Hosting
{

class RunLoop : public FObject, public Linux::IRunLoop
{
public:
    using Clock = std::chrono::steady_clock;

    tresult PLUGIN_API registerEventHandler(Linux::IEventHandler* handler,
                                            Linux::FileDescriptor fd) override;
    tresult PLUGIN_API unregisterEventHandler(Linux::IEventHandler* handler) override;
    tresult PLUGIN_API registerTimer(Linux::ITimerHandler* handler,
                                     Linux::TimerInterval milliseconds) override;
    tresult PLUGIN_API unregisterTimer(Linux::ITimerHandler* handler) override;

    // Waits at most `timeout` for a descriptor or a timer, then dispatches
    // every readable descriptor and every timer that is due.
    void runOnce(std::chrono::milliseconds timeout);
    // Dispatches for `duration`.
    void runFor(std::chrono::milliseconds duration);
    // Dispatches until `done` says so or `limit` has passed; whether it did.
    bool runUntil(const std::function<bool()>& done, std::chrono::milliseconds limit);

    size_t getEventHandlerCount() const { return eventHandlers.size(); }
    size_t getTimerCount() const { return timers.size(); }
    // How many times a timer has fired so far.
    uint64 getTimerFirings() const { return timerFirings; }

    FUNKNOWN_METHODS(Linux::IRunLoop, FObject)

private:
    struct EventEntry
    {
        IPtr<Linux::IEventHandler> handler;
        Linux::FileDescriptor fd;
    };
    struct TimerEntry
    {
        IPtr<Linux::ITimerHandler> handler;
        std::chrono::milliseconds interval;
        Clock::time_point due;
    };

    std::vector<EventEntry> eventHandlers;
    std::vector<TimerEntry> timers;
    uint64 timerFirings = 0;
};

} // namespace Steinberg::Vst::Hosting
