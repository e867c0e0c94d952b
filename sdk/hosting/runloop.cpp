#include "hosting/runloop.h"

#include <poll.h>

#include <algorithm>

namespace Steinberg::Vst::Hosting
{

tresult PLUGIN_API RunLoop::registerEventHandler(Linux::IEventHandler* handler,
                                                 Linux::FileDescriptor fd)
{
    if (handler == nullptr || fd < 0)
        return kInvalidArgument;
    if (std::any_of(eventHandlers.begin(), eventHandlers.end(),
                    [fd](const EventEntry& e) { return e.fd == fd; }))
        return kInvalidArgument;
    eventHandlers.push_back({IPtr<Linux::IEventHandler>(handler), fd});
    return kResultTrue;
}

tresult PLUGIN_API RunLoop::unregisterEventHandler(Linux::IEventHandler* handler)
{
    auto it = std::find_if(eventHandlers.begin(), eventHandlers.end(),
                           [handler](const EventEntry& e) { return e.handler.get() == handler; });
    if (handler == nullptr || it == eventHandlers.end())
        return kResultFalse;
    eventHandlers.erase(it);
    return kResultTrue;
}

tresult PLUGIN_API RunLoop::registerTimer(Linux::ITimerHandler* handler,
                                          Linux::TimerInterval milliseconds)
{
    if (handler == nullptr || milliseconds == 0)
        return kInvalidArgument;
    const std::chrono::milliseconds interval(milliseconds);
    timers.push_back({IPtr<Linux::ITimerHandler>(handler), interval, Clock::now() + interval});
    return kResultTrue;
}

tresult PLUGIN_API RunLoop::unregisterTimer(Linux::ITimerHandler* handler)
{
    auto it = std::find_if(timers.begin(), timers.end(),
                           [handler](const TimerEntry& t) { return t.handler.get() == handler; });
    if (handler == nullptr || it == timers.end())
        return kResultFalse;
    timers.erase(it);
    return kResultTrue;
}

void RunLoop::runOnce(std::chrono::milliseconds timeout)
{
    auto now = Clock::now();
    auto wait = timeout;
    for (const TimerEntry& t : timers)
        wait = std::min(wait, std::chrono::duration_cast<std::chrono::milliseconds>(
                                  std::max(t.due - now, Clock::duration::zero())));

    std::vector<pollfd> fds;
    for (const EventEntry& e : eventHandlers)
        fds.push_back({e.fd, POLLIN, 0});
    const int ready = ::poll(fds.data(), fds.size(), static_cast<int>(wait.count()));

    // Handlers may unregister themselves or others while being called: call
    // each one only while it is still registered, through a reference of our own.
    if (ready > 0)
    {
        for (const pollfd& p : fds)
        {
            if ((p.revents & (POLLIN | POLLHUP | POLLERR)) == 0)
                continue;
            auto it = std::find_if(eventHandlers.begin(), eventHandlers.end(),
                                   [&p](const EventEntry& e) { return e.fd == p.fd; });
            if (it == eventHandlers.end())
                continue;
            IPtr<Linux::IEventHandler> handler = it->handler;
            handler->onFDIsSet(p.fd);
        }
    }

    now = Clock::now();
    std::vector<IPtr<Linux::ITimerHandler>> due;
    for (TimerEntry& t : timers)
    {
        if (t.due > now)
            continue;
        due.push_back(t.handler);
        t.due = now + t.interval;
    }
    for (const auto& handler : due)
    {
        if (std::any_of(timers.begin(), timers.end(),
                        [&handler](const TimerEntry& t) { return t.handler == handler; }))
        {
            ++timerFirings;
            handler->onTimer();
        }
    }
}

void RunLoop::runFor(std::chrono::milliseconds duration)
{
    const auto end = Clock::now() + duration;
    for (auto now = Clock::now(); now < end; now = Clock::now())
        runOnce(std::chrono::duration_cast<std::chrono::milliseconds>(end - now));
}

bool RunLoop::runUntil(const std::function<bool()>& done, std::chrono::milliseconds limit)
{
    const auto end = Clock::now() + limit;
    while (!done())
    {
        const auto now = Clock::now();
        if (now >= end)
            return false;
        runOnce(std::min(std::chrono::duration_cast<std::chrono::milliseconds>(end - now),
                         std::chrono::milliseconds(10)));
    }
    return true;
}

} // namespace Steinberg::Vst::Hosting
