#include "vstgui/cvstguitimer.h"

namespace VSTGUI
{

CVSTGUITimer::CVSTGUITimer(CBaseObject* t, int time)
    : target(t)
    , fireTime(time > 0 ? time : 100)
{
}

CVSTGUITimer::~CVSTGUITimer()
{
    unregisterFromLoop();
}

void CVSTGUITimer::setRunLoop(IPlatformRunLoop* loop)
{
    if (loop == runLoop)
        return;
    unregisterFromLoop();
    runLoop = loop;
    if (running)
        registerWithLoop();
}

bool CVSTGUITimer::setFireTime(int milliseconds)
{
    if (milliseconds <= 0)
        return false;
    fireTime = milliseconds;
    if (registeredWith != nullptr)
    {
        unregisterFromLoop();
        registerWithLoop();
    }
    return true;
}

bool CVSTGUITimer::start()
{
    running = true;
    if (registeredWith == nullptr)
        registerWithLoop();
    return registeredWith != nullptr;
}

void CVSTGUITimer::stop()
{
    running = false;
    unregisterFromLoop();
}

void CVSTGUITimer::onTimerFired()
{
    if (target != nullptr)
        target->notify(this, kMsgTimer);
}

void CVSTGUITimer::registerWithLoop()
{
    if (runLoop != nullptr && runLoop->registerTimer(this, static_cast<unsigned>(fireTime)))
        registeredWith = runLoop;
}

void CVSTGUITimer::unregisterFromLoop()
{
    if (registeredWith != nullptr)
        registeredWith->unregisterTimer(this);
    registeredWith = nullptr;
}

} // namespace VSTGUI
