// VSTGUIRunLoop: the toolkit's run loop over the host's Linux::IRunLoop.
// Each timer and each descriptor watch is a handler object of its own that
// the host holds while it is registered; one that the host calls after it
// was unregistered does nothing.
#pragma once

#include "base/smartpointer.h"
#include "pluginterfaces/gui/iplugview.h"
#include "vstgui/platform/iplatformrunloop.h"

#include <vector>

namespace Steinberg::Vst
{

class VSTGUIRunLoop : public VSTGUI::IPlatformRunLoop
{
public:
    explicit VSTGUIRunLoop(Linux::IRunLoop* hostLoop);
    // Unregisters whatever is still registered.
    ~VSTGUIRunLoop() override;

    Linux::IRunLoop* getHostLoop() const { return hostLoop.get(); }

    bool registerTimer(VSTGUI::IRunLoopTimerCallback* callback, unsigned intervalMs) override;
    void unregisterTimer(VSTGUI::IRunLoopTimerCallback* callback) override;
    bool registerEventHandler(VSTGUI::IRunLoopEventCallback* callback, int fd) override;
    void unregisterEventHandler(VSTGUI::IRunLoopEventCallback* callback) override;

private:
    class TimerHandler;
    class EventHandler;

    IPtr<Linux::IRunLoop> hostLoop;
    std::vector<IPtr<TimerHandler>> timers;
    std::vector<IPtr<EventHandler>> eventHandlers;
};

} // namespace Steinberg::Vst
