// CVSTGUITimer: sends kMsgTimer to its target's `notify` at its fire time,
// driven by the run loop it is given, while it runs.
#pragma once

#include "vstgui/cbaseobject.h"
#include "vstgui/platform/iplatformrunloop.h"

namespace VSTGUI
{

class CVSTGUITimer : public CBaseObject, private IRunLoopTimerCallback
{
public:
    static constexpr const char* kMsgTimer = "timer fired";

    explicit CVSTGUITimer(CBaseObject* target, int fireTime = 100);
    ~CVSTGUITimer() override;

    // A running timer moves to the new loop (null: it waits for one).
    void setRunLoop(IPlatformRunLoop* loop);
    // False for a time of 0 or less; a running timer goes on at the new time.
    bool setFireTime(int milliseconds);
    int getFireTime() const { return fireTime; }

    // Running means wanted: without a loop, or refused by it, it fires only
    // once it gets a loop that takes it. start is true when it is registered.
    bool start();
    void stop();
    bool isRunning() const { return running; }
    bool isRegistered() const { return registeredWith != nullptr; }

private:
    void onTimerFired() override;
    void registerWithLoop();
    void unregisterFromLoop();

    CBaseObject* target;
    int fireTime;
    IPlatformRunLoop* runLoop = nullptr;
    IPlatformRunLoop* registeredWith = nullptr;
    bool running = false;
};

} // namespace VSTGUI
