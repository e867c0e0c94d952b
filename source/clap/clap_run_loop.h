// RunLoop: the editor's Linux::IRunLoop on the CLAP host's main loop. Timers
// are the host's timer-support timers; descriptors are watched by its
// posix-fd-support. A host with only timers has the descriptors looked at
// on a timer of their own; a host with only descriptors has each timer
// run from a timerfd it watches.
#pragma once

#include "base/fobject.h"
#include "base/smartpointer.h"
#include "clap/ext/posix_fd_support.h"
#include "clap/ext/timer_support.h"
#include "pluginterfaces/gui/iplugview.h"

#include <vector>

namespace ferrovane::clap
{

class RunLoop : public Steinberg::FObject, public Steinberg::Linux::IRunLoop
{
public:
    // False without either of the host's extensions.
    static bool hostCanRun(const clap_host_t& host);

    explicit RunLoop(const clap_host_t& host);
    ~RunLoop() override;

    Steinberg::tresult PLUGIN_API registerEventHandler(
        Steinberg::Linux::IEventHandler* handler, Steinberg::Linux::FileDescriptor fd) override;
    Steinberg::tresult PLUGIN_API
    unregisterEventHandler(Steinberg::Linux::IEventHandler* handler) override;
    Steinberg::tresult PLUGIN_API
    registerTimer(Steinberg::Linux::ITimerHandler* handler,
                  Steinberg::Linux::TimerInterval milliseconds) override;
    Steinberg::tresult PLUGIN_API
    unregisterTimer(Steinberg::Linux::ITimerHandler* handler) override;

    // The host's calls, passed on by the plug-in.
    void onTimer(clap_id id);
    void onFd(int fd);

    // Everything registered given back to the host.
    void close();

    FUNKNOWN_METHODS(Steinberg::Linux::IRunLoop, Steinberg::FObject)

private:
    struct Watched
    {
        Steinberg::IPtr<Steinberg::Linux::IEventHandler> handler;
        int fd;
    };
    struct Timer
    {
        Steinberg::IPtr<Steinberg::Linux::ITimerHandler> handler;
        // The host's timer id, or CLAP_INVALID_ID when a timerfd runs it.
        clap_id id;
        // The timerfd, or -1.
        int fd;
    };

    void stopTimer(const Timer& timer);
    void pollWatched();

    const clap_host_t& host;
    const clap_host_timer_support_t* timers;
    const clap_host_posix_fd_support_t* descriptors;
    std::vector<Watched> watched;
    std::vector<Timer> running;
    // The host timer that looks at the descriptors when the host cannot.
    clap_id pollTimer = CLAP_INVALID_ID;
};

} // namespace ferrovane::clap
