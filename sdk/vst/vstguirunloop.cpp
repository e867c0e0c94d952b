#include "vst/vstguirunloop.h"

#include "base/fobject.h"

#include <algorithm>
#include <new>

namespace Steinberg::Vst
{

class VSTGUIRunLoop::TimerHandler : public FObject, public Linux::ITimerHandler
{
public:
    explicit TimerHandler(VSTGUI::IRunLoopTimerCallback* c)
        : callback(c)
    {
    }
    void PLUGIN_API onTimer() override
    {
        if (callback != nullptr)
            callback->onTimerFired();
    }

    VSTGUI::IRunLoopTimerCallback* callback;

    FUNKNOWN_METHODS(Linux::ITimerHandler, FObject)
};

class VSTGUIRunLoop::EventHandler : public FObject, public Linux::IEventHandler
{
public:
    explicit EventHandler(VSTGUI::IRunLoopEventCallback* c)
        : callback(c)
    {
    }
    void PLUGIN_API onFDIsSet(Linux::FileDescriptor) override
    {
        if (callback != nullptr)
            callback->onEventsPending();
    }

    VSTGUI::IRunLoopEventCallback* callback;

    FUNKNOWN_METHODS(Linux::IEventHandler, FObject)
};

VSTGUIRunLoop::VSTGUIRunLoop(Linux::IRunLoop* loop)
    : hostLoop(loop)
{
}

VSTGUIRunLoop::~VSTGUIRunLoop()
{
    while (!timers.empty())
        unregisterTimer(timers.back()->callback);
    while (!eventHandlers.empty())
        unregisterEventHandler(eventHandlers.back()->callback);
}

bool VSTGUIRunLoop::registerTimer(VSTGUI::IRunLoopTimerCallback* callback, unsigned intervalMs)
{
    if (!hostLoop || callback == nullptr)
        return false;
    try
    {
        IPtr<TimerHandler> handler = owned(new TimerHandler(callback));
        timers.reserve(timers.size() + 1);
        if (hostLoop->registerTimer(handler, intervalMs) != kResultTrue)
            return false;
        timers.push_back(handler);
        return true;
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
}

void VSTGUIRunLoop::unregisterTimer(VSTGUI::IRunLoopTimerCallback* callback)
{
    auto it =
        std::find_if(timers.begin(), timers.end(),
                     [callback](const auto& handler) { return handler->callback == callback; });
    if (it == timers.end())
        return;
    IPtr<TimerHandler> handler = *it;
    timers.erase(it);
    handler->callback = nullptr;
    hostLoop->unregisterTimer(handler);
}

bool VSTGUIRunLoop::registerEventHandler(VSTGUI::IRunLoopEventCallback* callback, int fd)
{
    if (!hostLoop || callback == nullptr || fd < 0)
        return false;
    try
    {
        IPtr<EventHandler> handler = owned(new EventHandler(callback));
        eventHandlers.reserve(eventHandlers.size() + 1);
        if (hostLoop->registerEventHandler(handler, fd) != kResultTrue)
            return false;
        eventHandlers.push_back(handler);
        return true;
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
}

void VSTGUIRunLoop::unregisterEventHandler(VSTGUI::IRunLoopEventCallback* callback)
{
    auto it =
        std::find_if(eventHandlers.begin(), eventHandlers.end(),
                     [callback](const auto& handler) { return handler->callback == callback; });
    if (it == eventHandlers.end())
        return;
    IPtr<EventHandler> handler = *it;
    eventHandlers.erase(it);
    handler->callback = nullptr;
    hostLoop->unregisterEventHandler(handler);
}

} // namespace Steinberg::Vst
