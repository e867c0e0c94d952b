// VSTGUIEditor: the base of an editor view whose window is a VSTGUI
// CFrame. Attached to a parent, it starts its refresh timer, lets the
// derived editor open its frame and asks the host to resize to the frame;
// removed, it stops the timer and lets the editor close the frame. The
// timer sends "timer fired", on which the frame redraws what changed.
//
// On Linux the host's run loop drives the timer and the window's events:
// it is looked for on the IPlugFrame in setFrame and again in attached,
// and kept until the view is removed. Without one the editor still
// attaches and detaches; its window then receives nothing. On Windows the
// timer is a window timer of the editor's own loop, made when the view is
// attached, and the window gets its messages from the thread's message loop.
//
// Display scale: the host's setContentScaleFactor (or, on Windows, a DPI
// change of the window's monitor while the host has never called it) makes
// the view's size the frame's size in view pixels times the factor, each
// rounded to the nearest pixel; an open view asks the host for that size
// with resizeView, and its frame draws at the factor.
#pragma once

#include "pluginterfaces/gui/iplugviewcontentscalesupport.h"
#include "vst/editorview.h"
#include "vstgui/cbaseobject.h"
#include "vstgui/vstguieditorinterface.h"

#include <memory>

namespace VSTGUI
{
class CVSTGUITimer;
class IPlatformRunLoop;
class Win32RunLoop;
} // namespace VSTGUI

namespace Steinberg::Vst
{

class VSTGUIRunLoop;
#if SMTG_OS_WINDOWS
using NativeRunLoop = VSTGUI::Win32RunLoop;
#else
using NativeRunLoop = VSTGUIRunLoop;
#endif

class VSTGUIEditor : public EditorView,
                     public VSTGUI::VSTGUIEditorInterface,
                     public VSTGUI::CBaseObject,
                     public IPlugViewContentScaleSupport
{
public:
    // The factors a host may set; outside them setContentScaleFactor
    // refuses (kInvalidArgument), as it does a factor that is not a number.
    static constexpr double kMinScaleFactor = 0.5;
    static constexpr double kMaxScaleFactor = 8.0;

    explicit VSTGUIEditor(EditController* controller, ViewRect* size = nullptr);
    // A view released while attached closes its frame here.
    ~VSTGUIEditor() override;

    // Opens the frame inside `parent`; false when a frame is already open.
    virtual bool open(void* parent) = 0;
    // Closes the frame, if any.
    virtual void close() = 0;

    // The refresh timer's period in milliseconds (100 unless set).
    void setIdleRate(int32 milliseconds);

    // "X11EmbedWindowID" on Linux, "HWND" on Windows; kInvalidArgument for
    // any other type.
    tresult PLUGIN_API isPlatformTypeSupported(FIDString type) override;
    // The frame's window takes the new size.
    tresult PLUGIN_API onSize(ViewRect* newSize) override;
    tresult PLUGIN_API setContentScaleFactor(ScaleFactor factor) override;
    double getContentScaleFactor() const { return contentScale; }
    tresult PLUGIN_API setFrame(IPlugFrame* frame) override;
    // Passed on to the frame: kResultTrue when a view used them.
    tresult PLUGIN_API onWheel(float distance) override;
    tresult PLUGIN_API onKeyDown(char16 key, int16 keyCode, int16 modifiers) override;
    tresult PLUGIN_API onKeyUp(char16 key, int16 keyCode, int16 modifiers) override;

    // VSTGUIEditorInterface: edits by control tag are not the host's business.
    void beginEdit(long) override {}
    void endEdit(long) override {}
    long getKnobMode() const override;
    VSTGUI::IPlatformRunLoop* getRunLoop() const override;
    // Taken up while the host has never set a factor.
    void platformScaleChanged(double factor) override;

    // "timer fired": the frame redraws what changed (kMessageNotified).
    VSTGUI::CMessageResult notify(VSTGUI::CBaseObject* sender, const char* message) override;

    FUNKNOWN_METHODS(IPlugViewContentScaleSupport, EditorView)

protected:
    void attachedToParent() override;
    void removedFromParent() override;

    VSTGUI::CVSTGUITimer* timer;

private:
    // The loop of the IPlugFrame, if it offers one; the current one stays
    // while the view is attached.
    void findRunLoop();
    void useRunLoop(std::unique_ptr<NativeRunLoop> loop);
    tresult applyScaleFactor(double factor);

    double contentScale = 1.0;
    bool hostSetScale = false;
    std::unique_ptr<NativeRunLoop> runLoop;
};

} // namespace Steinberg::Vst
