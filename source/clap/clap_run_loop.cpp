/*
 * Serves the editor's timers and descriptor handlers with whichever host extensions exist, letting
 * either one stand in for the other. Registrations are kept in two lists, and the host's callbacks
 * are matched against them by timer id or descriptor. hostCanRun must have returned true for the
 * host first, since the fallback paths use the other extension without testing it. close, which
 * the destructor also runs, gives every registration back.
 */
#include "clap/clap_run_loop.h"

#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <new>

namespace ferrovane::clap
{

using namespace Steinberg;

namespace
{

// How often descriptors are looked at without posix-fd-support.
constexpr std::uint32_t kPollMilliseconds = 16;

// The cast is unchecked: Extension has to be the type that belongs to id.
template <typename Extension>
const Extension* hostExtension(const clap_host_t& host, const char* id)
{
    return host.get_extension != nullptr
               ? static_cast<const Extension*>(host.get_extension(&host, id))
               : nullptr;
}

} // namespace

bool RunLoop::hostCanRun(const clap_host_t& host)
{
    const auto* timers = hostExtension<clap_host_timer_support_t>(host, CLAP_EXT_TIMER_SUPPORT);
    const auto* descriptors =
        hostExtension<clap_host_posix_fd_support_t>(host, CLAP_EXT_POSIX_FD_SUPPORT);
    // One complete register and unregister pair is enough, since a timer can poll descriptors and
    // a watched timerfd can act as a timer.
    return (timers != nullptr && timers->register_timer != nullptr &&
            timers->unregister_timer != nullptr) ||
           (descriptors != nullptr && descriptors->register_fd != nullptr &&
            descriptors->unregister_fd != nullptr);
}

RunLoop::RunLoop(const clap_host_t& host)
    : host(host)
    , timers(hostExtension<clap_host_timer_support_t>(host, CLAP_EXT_TIMER_SUPPORT))
    , descriptors(hostExtension<clap_host_posix_fd_support_t>(host, CLAP_EXT_POSIX_FD_SUPPORT))
{
    // A half-filled extension counts as absent, so later code need test only the pointer.
    if (timers != nullptr &&
        (timers->register_timer == nullptr || timers->unregister_timer == nullptr))
        timers = nullptr;
    if (descriptors != nullptr &&
        (descriptors->register_fd == nullptr || descriptors->unregister_fd == nullptr))
        descriptors = nullptr;
}

RunLoop::~RunLoop()
{
    close();
}

tresult PLUGIN_API RunLoop::registerEventHandler(Linux::IEventHandler* handler,
                                                 Linux::FileDescriptor fd)
{
    if (handler == nullptr || fd < 0)
        return kInvalidArgument;
    // One handler per descriptor, because onFd finds the handler by descriptor alone.
    for (const Watched& entry : watched)
        if (entry.fd == fd)
            return kInvalidArgument;
    try
    {
        // With descriptor support each one is registered with the host; otherwise the first
        // handler starts a single poll timer that all later ones share.
        if (descriptors != nullptr)
        {
            if (!descriptors->register_fd(&host, fd, CLAP_POSIX_FD_READ | CLAP_POSIX_FD_ERROR))
                return kResultFalse;
        }
        else if (pollTimer == CLAP_INVALID_ID &&
                 !timers->register_timer(&host, kPollMilliseconds, &pollTimer))
        {
            // A failed call may have written an id; clearing it lets the next registration try
            // again.
            pollTimer = CLAP_INVALID_ID;
            return kResultFalse;
        }
        watched.push_back({handler, fd});
        return kResultOk;
    }
    catch (const std::bad_alloc&)
    {
        // Undoes the registration, or the host would go on watching a descriptor that has no entry
        // in the list.
        if (descriptors != nullptr)
            descriptors->unregister_fd(&host, fd);
        return kOutOfMemory;
    }
}

tresult PLUGIN_API RunLoop::unregisterEventHandler(Linux::IEventHandler* handler)
{
    const auto entry = std::find_if(watched.begin(), watched.end(),
                                    [handler](const Watched& w) { return w.handler == handler; });
    if (entry == watched.end())
        return kResultFalse;
    // Done before the erase, while the entry still holds the descriptor.
    if (descriptors != nullptr)
        descriptors->unregister_fd(&host, entry->fd);
    // Kept alive until the list no longer holds it.
    const IPtr<Linux::IEventHandler> keep = entry->handler;
    watched.erase(entry);
    // The shared poll timer ends with the last handler; under descriptor support it was never
    // started.
    if (watched.empty() && pollTimer != CLAP_INVALID_ID)
    {
        timers->unregister_timer(&host, pollTimer);
        pollTimer = CLAP_INVALID_ID;
    }
    return kResultOk;
}

tresult PLUGIN_API RunLoop::registerTimer(Linux::ITimerHandler* handler,
                                          Linux::TimerInterval milliseconds)
{
    if (handler == nullptr || milliseconds == 0)
        return kInvalidArgument;
    // Either id or fd becomes valid, never both, and stopTimer tells by them what to release.
    Timer timer{handler, CLAP_INVALID_ID, -1};
    if (timers != nullptr)
    {
        if (!timers->register_timer(&host, static_cast<std::uint32_t>(milliseconds), &timer.id))
            return kResultFalse;
    }
    else
    {
        // Non-blocking, so that the read in onFd cannot stall the main loop.
        timer.fd = ::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
        if (timer.fd < 0)
            return kResultFalse;
        itimerspec period{};
        // Split because tv_nsec must stay below one billion: 1500 ms becomes 1 s and 500000000 ns.
        period.it_interval.tv_sec = static_cast<time_t>(milliseconds / 1000);
        period.it_interval.tv_nsec = static_cast<long>(milliseconds % 1000) * 1000000L;
        // The first expiry comes one interval from now; a zero it_value would leave the timer
        // disarmed.
        period.it_value = period.it_interval;
        if (::timerfd_settime(timer.fd, 0, &period, nullptr) != 0 ||
            !descriptors->register_fd(&host, timer.fd, CLAP_POSIX_FD_READ))
        {
            ::close(timer.fd);
            return kResultFalse;
        }
    }
    try
    {
        running.push_back(timer);
        return kResultOk;
    }
    catch (const std::bad_alloc&)
    {
        stopTimer(timer);
        return kOutOfMemory;
    }
}

tresult PLUGIN_API RunLoop::unregisterTimer(Linux::ITimerHandler* handler)
{
    const auto entry = std::find_if(running.begin(), running.end(),
                                    [handler](const Timer& t) { return t.handler == handler; });
    if (entry == running.end())
        return kResultFalse;
    // The copy outlives the erased entry, keeping the handler alive and the id and descriptor at
    // hand for stopTimer.
    const Timer timer = *entry;
    running.erase(entry);
    stopTimer(timer);
    return kResultOk;
}

void RunLoop::stopTimer(const Timer& timer)
{
    if (timer.id != CLAP_INVALID_ID)
        timers->unregister_timer(&host, timer.id);
    if (timer.fd >= 0)
    {
        // Unregistered before closing, since a closed descriptor's number can be reused while the
        // host still watches it.
        descriptors->unregister_fd(&host, timer.fd);
        ::close(timer.fd);
    }
}

void RunLoop::pollWatched()
{
    // By index, on a copy of the handler: a handler may unregister itself.
    for (std::size_t i = 0; i < watched.size(); ++i)
    {
        const IPtr<Linux::IEventHandler> handler = watched[i].handler;
        // Called on every tick without asking whether the descriptor is readable, so a handler
        // must cope with finding nothing to read.
        handler->onFDIsSet(watched[i].fd);
    }
}

void RunLoop::onTimer(clap_id id)
{
    // An idle pollTimer and every timerfd timer hold this same value, so it would match them by
    // mistake.
    if (id == CLAP_INVALID_ID)
        return;
    if (id == pollTimer)
    {
        pollWatched();
        return;
    }
    for (std::size_t i = 0; i < running.size(); ++i)
        if (running[i].id == id)
        {
            // The handler may unregister its timer during the call and so erase the entry; hence
            // the copy, and the return straight after.
            const IPtr<Linux::ITimerHandler> handler = running[i].handler;
            handler->onTimer();
            return;
        }
}

void RunLoop::onFd(int fd)
{
    for (std::size_t i = 0; i < running.size(); ++i)
        if (running[i].fd == fd)
        {
            // Reading resets the expiry count; otherwise the descriptor would stay readable and
            // the host would keep calling. Three missed expiries yield one onTimer, and a failed
            // read yields none.
            std::uint64_t expirations = 0;
            if (::read(fd, &expirations, sizeof expirations) < 0)
                return;
            const IPtr<Linux::ITimerHandler> handler = running[i].handler;
            handler->onTimer();
            return;
        }
    for (std::size_t i = 0; i < watched.size(); ++i)
        if (watched[i].fd == fd)
        {
            const IPtr<Linux::IEventHandler> handler = watched[i].handler;
            handler->onFDIsSet(fd);
            return;
        }
}

void RunLoop::close()
{
    // Each pass removes one entry, even if the handler is listed twice and an earlier one goes
    // first, so the loop ends.
    while (!running.empty())
        unregisterTimer(running.back().handler);
    while (!watched.empty())
        unregisterEventHandler(watched.back().handler);
}

} // namespace ferrovane::clap
