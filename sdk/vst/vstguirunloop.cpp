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

namespace
{

// A new handler for callback, registered with the host by registerWithHost
// and kept in handlers; false, with nothing kept, when the host refuses it or
// there is no memory.
template <typename Handler, typename Callback, typename Register>
bool addHandler(std::vector<IPtr<Handler>>& handlers, Callback* callback, Register registerWithHost)
{
    try
    {
        IPtr<Handler> handler = owned(new Handler(callback));
        handlers.reserve(handlers.size() + 1);
        if (registerWithHost(handler.get()) != kResultTrue)
            return false;
        handlers.push_back(handler);
        return true;
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
}

// The handler of callback, taken out of handlers and made to do nothing when
// the host still calls it; null when callback has none.
template <typename Handler, typename Callback>
IPtr<Handler> removeHandler(std::vector<IPtr<Handler>>& handlers, Callback* callback)
{
    auto it =
        std::find_if(handlers.begin(), handlers.end(),
                     [callback](const auto& handler) { return handler->callback == callback; });
    if (it == handlers.end())
        return nullptr;
    IPtr<Handler> handler = *it;
    handlers.erase(it);
    handler->callback = nullptr;
    return handler;
}

} // namespace

bool VSTGUIRunLoop::registerTimer(VSTGUI::IRunLoopTimerCallback* callback, unsigned intervalMs)
{
    if (!hostLoop || callback == nullptr)
        return false;
    return addHandler(timers, callback,
                      [&](TimerHandler* handler)
                      { return hostLoop->registerTimer(handler, intervalMs); });
}

void VSTGUIRunLoop::unregisterTimer(VSTGUI::IRunLoopTimerCallback* callback)
{
    if (IPtr<TimerHandler> handler = removeHandler(timers, callback))
        hostLoop->unregisterTimer(handler);
}

bool VSTGUIRunLoop::registerEventHandler(VSTGUI::IRunLoopEventCallback* callback, int fd)
{
    if (!hostLoop || callback == nullptr || fd < 0)
        return false;
    return addHandler(eventHandlers, callback,
                      [&](EventHandler* handler)
                      { return hostLoop->registerEventHandler(handler, fd); });
}

void VSTGUIRunLoop::unregisterEventHandler(VSTGUI::IRunLoopEventCallback* callback)
{
    if (IPtr<EventHandler> handler = removeHandler(eventHandlers, callback))
        hostLoop->unregisterEventHandler(handler);
}

} // namespace Steinberg::Vst
