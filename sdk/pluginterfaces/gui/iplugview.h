// IPlugView (the editor window seen by the host), IPlugFrame (the host's side
// of it) and the Linux run-loop interfaces that lend the host's event loop.
// ViewRect holds only 4-byte members and keeps the default packing.
#pragma once

#include "pluginterfaces/base/funknown.h"

namespace Steinberg
{

// A rectangle in physical pixels (Windows, X11).
struct ViewRect
{
    int32 left;
    int32 top;
    int32 right;
    int32 bottom;

    constexpr ViewRect(int32 l = 0, int32 t = 0, int32 r = 0, int32 b = 0)
        : left(l)
        , top(t)
        , right(r)
        , bottom(b)
    {
    }

    constexpr int32 getWidth() const { return right - left; }
    constexpr int32 getHeight() const { return bottom - top; }
};

// Platform types for isPlatformTypeSupported and attached, with what `parent` is.
inline constexpr FIDString kPlatformTypeHWND = "HWND";     // HWND
inline constexpr FIDString kPlatformTypeHIView = "HIView"; // HIViewRef
inline constexpr FIDString kPlatformTypeNSView = "NSView"; // NSView*
inline constexpr FIDString kPlatformTypeUIView = "UIView"; // UIView*
inline constexpr FIDString kPlatformTypeX11EmbedWindowID =
    "X11EmbedWindowID"; // X11 Window (XID) cast to void*

class IPlugFrame;

class IPlugView : public FUnknown
{
public:
    virtual tresult PLUGIN_API isPlatformTypeSupported(FIDString type) = 0;
    virtual tresult PLUGIN_API attached(void* parent, FIDString type) = 0;
    virtual tresult PLUGIN_API removed() = 0;
    virtual tresult PLUGIN_API onWheel(float distance) = 0;
    virtual tresult PLUGIN_API onKeyDown(char16 key, int16 keyCode, int16 modifiers) = 0;
    virtual tresult PLUGIN_API onKeyUp(char16 key, int16 keyCode, int16 modifiers) = 0;
    virtual tresult PLUGIN_API getSize(ViewRect* size) = 0;
    virtual tresult PLUGIN_API onSize(ViewRect* newSize) = 0;
    virtual tresult PLUGIN_API onFocus(TBool state) = 0;
    virtual tresult PLUGIN_API setFrame(IPlugFrame* frame) = 0;
    virtual tresult PLUGIN_API canResize() = 0;
    virtual tresult PLUGIN_API checkSizeConstraint(ViewRect* rect) = 0;

    static constexpr TUID iid = INLINE_UID(0x5BC32507, 0xD06049EA, 0xA6151B52, 0x2B755B29);
};

// Implemented by the host and passed in IPlugView::setFrame.
class IPlugFrame : public FUnknown
{
public:
    virtual tresult PLUGIN_API resizeView(IPlugView* view, ViewRect* newSize) = 0;

    static constexpr TUID iid = INLINE_UID(0x367FAF01, 0xAFA94693, 0x8D4DA2A0, 0xED0882A3);
};

namespace Linux
{

using TimerInterval = uint64; // milliseconds
using FileDescriptor = int;

// Implemented by the plug-in: called on the host's UI thread when fd is readable.
class IEventHandler : public FUnknown
{
public:
    virtual void PLUGIN_API onFDIsSet(FileDescriptor fd) = 0;

    static constexpr TUID iid = INLINE_UID(0x561E65C9, 0x13A0496F, 0x813A2C35, 0x654D7983);
};

// Implemented by the plug-in: called on the host's UI thread at the timer's interval.
class ITimerHandler : public FUnknown
{
public:
    virtual void PLUGIN_API onTimer() = 0;

    static constexpr TUID iid = INLINE_UID(0x10BDD94F, 0x41424774, 0x821FAD8F, 0xECA72CA9);
};

// Implemented by the host; queried from the IPlugFrame (or the factory's host
// context). The host holds a reference to each registered handler.
class IRunLoop : public FUnknown
{
public:
    virtual tresult PLUGIN_API registerEventHandler(IEventHandler* handler, FileDescriptor fd) = 0;
    virtual tresult PLUGIN_API unregisterEventHandler(IEventHandler* handler) = 0;
    virtual tresult PLUGIN_API registerTimer(ITimerHandler* handler,
                                             TimerInterval milliseconds) = 0;
    virtual tresult PLUGIN_API unregisterTimer(ITimerHandler* handler) = 0;

    static constexpr TUID iid = INLINE_UID(0x18C35366, 0x97764F1A, 0x9C5B8385, 0x7A871389);
};

} // namespace Linux
} // namespace Steinberg
