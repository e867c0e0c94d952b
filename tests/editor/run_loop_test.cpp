// The host's run loop (sdk/hosting) and the editor's side of it: the
// toolkit's timer and descriptor watches over a host's Linux::IRunLoop.
#include "hosting/runloop.h"
#include "vst/vstguirunloop.h"
#include "vstgui/cvstguitimer.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <vector>

namespace ferrovane::test
{
namespace
{

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace std::chrono_literals;

class CountingTimer : public FObject, public Linux::ITimerHandler
{
public:
    void PLUGIN_API onTimer() override
    {
        ++fired;
        if (onFire)
            onFire();
    }
    int fired = 0;
    std::function<void()> onFire;
    FUNKNOWN_METHODS(Linux::ITimerHandler, FObject)
};

class CountingEvents : public FObject, public Linux::IEventHandler
{
public:
    void PLUGIN_API onFDIsSet(Linux::FileDescriptor fd) override
    {
        char buffer[16];
        while (::read(fd, buffer, sizeof buffer) == static_cast<ssize_t>(sizeof buffer))
        {
        }
        ++calls;
    }
    int calls = 0;
    FUNKNOWN_METHODS(Linux::IEventHandler, FObject)
};

class Pipe
{
public:
    Pipe() { EXPECT_EQ(::pipe(fds), 0); }
    ~Pipe()
    {
        ::close(fds[0]);
        ::close(fds[1]);
    }
    int readEnd() const { return fds[0]; }
    void poke() const { EXPECT_EQ(::write(fds[1], "x", 1), 1); }

private:
    int fds[2] = {-1, -1};
};

TEST(HostRunLoop, RefusesAsTheReferenceHostDoes)
{
    IPtr<Hosting::RunLoop> loop = owned(new Hosting::RunLoop);
    IPtr<CountingTimer> timer = owned(new CountingTimer);
    IPtr<CountingEvents> events = owned(new CountingEvents);
    Pipe pipe;
    EXPECT_EQ(loop->registerTimer(nullptr, 10), kInvalidArgument);
    EXPECT_EQ(loop->registerTimer(timer, 0), kInvalidArgument);
    EXPECT_EQ(loop->registerEventHandler(nullptr, pipe.readEnd()), kInvalidArgument);
    EXPECT_EQ(loop->registerEventHandler(events, -1), kInvalidArgument);
    EXPECT_EQ(loop->registerEventHandler(events, pipe.readEnd()), kResultTrue);
    IPtr<CountingEvents> other = owned(new CountingEvents);
    EXPECT_EQ(loop->registerEventHandler(other, pipe.readEnd()), kInvalidArgument);
    EXPECT_EQ(loop->unregisterTimer(timer), kResultFalse);
    EXPECT_EQ(loop->unregisterEventHandler(other), kResultFalse);
    // It holds a reference while registered.
    EXPECT_EQ(events->getRefCount(), 2u);
    EXPECT_EQ(loop->unregisterEventHandler(events), kResultTrue);
    EXPECT_EQ(events->getRefCount(), 1u);
}

TEST(HostRunLoop, DispatchesTimersAndReadableDescriptors)
{
    IPtr<Hosting::RunLoop> loop = owned(new Hosting::RunLoop);
    IPtr<CountingTimer> timer = owned(new CountingTimer);
    IPtr<CountingEvents> events = owned(new CountingEvents);
    Pipe pipe;
    ASSERT_EQ(loop->registerTimer(timer, 5), kResultTrue);
    ASSERT_EQ(loop->registerEventHandler(events, pipe.readEnd()), kResultTrue);
    EXPECT_TRUE(loop->runUntil([&] { return timer->fired >= 3; }, 5s));
    EXPECT_EQ(events->calls, 0);
    pipe.poke();
    EXPECT_TRUE(loop->runUntil([&] { return events->calls == 1; }, 5s));

    // A handler may unregister itself while it is called.
    timer->onFire = [&]
    {
        loop->unregisterTimer(timer);
    };
    const int before = timer->fired;
    loop->runFor(30ms);
    EXPECT_EQ(timer->fired, before + 1);
    EXPECT_EQ(loop->getTimerCount(), 0u);
    loop->unregisterEventHandler(events);
}

class ToolkitTimerTarget : public VSTGUI::CBaseObject
{
public:
    VSTGUI::CMessageResult notify(VSTGUI::CBaseObject*, const char* message) override
    {
        if (std::strcmp(message, VSTGUI::CVSTGUITimer::kMsgTimer) == 0)
            ++fired;
        return VSTGUI::kMessageNotified;
    }
    int fired = 0;
};

TEST(EditorRunLoop, TheTimerRunsOnTheHostsLoopOnceItHasOne)
{
    IPtr<Hosting::RunLoop> hostLoop = owned(new Hosting::RunLoop);
    ToolkitTimerTarget target;
    auto* timer = new VSTGUI::CVSTGUITimer(&target, 5);
    {
        VSTGUIRunLoop loop(hostLoop);
        // Wanted before there is a loop: it starts when one comes.
        EXPECT_FALSE(timer->start());
        EXPECT_TRUE(timer->isRunning());
        timer->setRunLoop(&loop);
        EXPECT_TRUE(timer->isRegistered());
        EXPECT_EQ(hostLoop->getTimerCount(), 1u);
        EXPECT_TRUE(hostLoop->runUntil([&] { return target.fired >= 2; }, 5s));
        // A new time is a new registration, still one.
        EXPECT_TRUE(timer->setFireTime(7));
        EXPECT_FALSE(timer->setFireTime(0));
        EXPECT_EQ(hostLoop->getTimerCount(), 1u);
        timer->stop();
        EXPECT_EQ(hostLoop->getTimerCount(), 0u);
        timer->start();
        timer->setRunLoop(nullptr);
    }
    EXPECT_EQ(hostLoop->getTimerCount(), 0u);
    EXPECT_EQ(hostLoop->getRefCount(), 1u);
    timer->forget();
}

// A host that keeps handlers past their unregistration and calls them.
class StickyLoop : public FObject, public Linux::IRunLoop
{
public:
    tresult PLUGIN_API registerEventHandler(Linux::IEventHandler* h, Linux::FileDescriptor) override
    {
        events.push_back(IPtr<Linux::IEventHandler>(h));
        return kResultTrue;
    }
    tresult PLUGIN_API unregisterEventHandler(Linux::IEventHandler*) override
    {
        return kResultTrue;
    }
    tresult PLUGIN_API registerTimer(Linux::ITimerHandler* h, Linux::TimerInterval) override
    {
        timers.push_back(IPtr<Linux::ITimerHandler>(h));
        return kResultTrue;
    }
    tresult PLUGIN_API unregisterTimer(Linux::ITimerHandler*) override { return kResultTrue; }

    std::vector<IPtr<Linux::IEventHandler>> events;
    std::vector<IPtr<Linux::ITimerHandler>> timers;
    FUNKNOWN_METHODS(Linux::IRunLoop, FObject)
};

class CountingCallbacks : public VSTGUI::IRunLoopTimerCallback, public VSTGUI::IRunLoopEventCallback
{
public:
    void onTimerFired() override { ++timers; }
    void onEventsPending() override { ++events; }
    int timers = 0;
    int events = 0;
};

TEST(EditorRunLoop, HandlersCalledAfterTheirUnregistrationDoNothing)
{
    IPtr<StickyLoop> host = owned(new StickyLoop);
    CountingCallbacks callbacks;
    {
        VSTGUIRunLoop loop(host);
        ASSERT_TRUE(loop.registerTimer(&callbacks, 50));
        ASSERT_TRUE(loop.registerEventHandler(&callbacks, 0));
        EXPECT_FALSE(loop.registerEventHandler(&callbacks, -1));
        host->timers[0]->onTimer();
        host->events[0]->onFDIsSet(0);
        EXPECT_EQ(callbacks.timers, 1);
        EXPECT_EQ(callbacks.events, 1);
        loop.unregisterTimer(&callbacks);
    }
    // The loop is gone, with the event handler still registered at its end.
    host->timers[0]->onTimer();
    host->events[0]->onFDIsSet(0);
    EXPECT_EQ(callbacks.timers, 1);
    EXPECT_EQ(callbacks.events, 1);
}

} // namespace
} // namespace ferrovane::test
