#include "vst/vstguieditor.h"

#include "base/smartpointer.h"
#include "vst/editcontroller.h"
#include "vst/vstguirunloop.h"
#include "vstgui/cframe.h"
#include "vstgui/cvstguitimer.h"

#if SMTG_OS_WINDOWS
#include "vstgui/win32/win32runloop.h"
#endif

#include <cmath>
#include <cstring>
#include <new>

namespace Steinberg::Vst
{

namespace
{

#if SMTG_OS_WINDOWS
constexpr FIDString kNativePlatformType = kPlatformTypeHWND;
#else
constexpr FIDString kNativePlatformType = kPlatformTypeX11EmbedWindowID;
#endif

} // namespace

VSTGUIEditor::VSTGUIEditor(EditController* controller, ViewRect* size)
    : EditorView(controller, size)
    , timer(new VSTGUI::CVSTGUITimer(this))
{
}

VSTGUIEditor::~VSTGUIEditor()
{
    timer->stop();
    timer->forget();
    if (frame != nullptr)
        frame->forget();
    frame = nullptr;
}

void VSTGUIEditor::setIdleRate(int32 milliseconds)
{
    timer->setFireTime(milliseconds);
}

tresult PLUGIN_API VSTGUIEditor::isPlatformTypeSupported(FIDString type)
{
    if (type != nullptr && std::strcmp(type, kNativePlatformType) == 0)
        return kResultTrue;
    return kInvalidArgument;
}

tresult PLUGIN_API VSTGUIEditor::onSize(ViewRect* newSize)
{
    if (newSize == nullptr)
        return kInvalidArgument;
    if (frame != nullptr)
        frame->setWindowSize(newSize->getWidth(), newSize->getHeight());
    rect = *newSize;
    return kResultOk;
}

tresult PLUGIN_API VSTGUIEditor::setContentScaleFactor(ScaleFactor factor)
{
    const tresult result = applyScaleFactor(factor);
    if (result == kResultOk)
        hostSetScale = true;
    return result;
}

void VSTGUIEditor::platformScaleChanged(double factor)
{
    if (!hostSetScale)
        applyScaleFactor(factor);
}

tresult VSTGUIEditor::applyScaleFactor(double factor)
{
    if (!(factor >= kMinScaleFactor && factor <= kMaxScaleFactor))
        return kInvalidArgument;
    if (factor == contentScale)
        return kResultOk;
    // The size in view pixels: the frame's while open, else the size that
    // the view reports, taken back to a factor of 1.
    const auto viewLength = [this](int32 length)
    {
        return std::lround(static_cast<double>(length) / contentScale);
    };
    const VSTGUI::CCoord width = frame != nullptr ? frame->getWidth() : viewLength(rect.getWidth());
    const VSTGUI::CCoord height =
        frame != nullptr ? frame->getHeight() : viewLength(rect.getHeight());
    contentScale = factor;
    rect = ViewRect(0, 0, static_cast<int32>(VSTGUI::scaledLength(width, factor)),
                    static_cast<int32>(VSTGUI::scaledLength(height, factor)));
    if (frame != nullptr)
    {
        frame->setScaleFactor(factor);
        if (plugFrame)
            plugFrame->resizeView(this, &rect);
    }
    return kResultOk;
}

tresult PLUGIN_API VSTGUIEditor::setFrame(IPlugFrame* newFrame)
{
    const tresult result = CPluginView::setFrame(newFrame);
    findRunLoop();
    return result;
}

#if SMTG_OS_WINDOWS
void VSTGUIEditor::findRunLoop()
{
    // The editor's own window timers, on the thread that attaches it.
    if (!runLoop && isAttached())
        useRunLoop(VSTGUI::Win32RunLoop::create());
}
#else
void VSTGUIEditor::findRunLoop()
{
    // While attached, the loop that the window and the timer use stays.
    if (runLoop && isAttached())
        return;
    FUnknownPtr<Linux::IRunLoop> hostLoop(plugFrame.get());
    if (hostLoop && runLoop && runLoop->getHostLoop() == hostLoop.get())
        return;
    useRunLoop(hostLoop ? std::unique_ptr<VSTGUIRunLoop>(new (std::nothrow) VSTGUIRunLoop(hostLoop))
                        : nullptr);
}
#endif

void VSTGUIEditor::useRunLoop(std::unique_ptr<NativeRunLoop> loop)
{
    // Everything leaves the old loop before it goes.
    timer->setRunLoop(nullptr);
    if (frame != nullptr)
        frame->setRunLoop(nullptr);
    runLoop = std::move(loop);
    timer->setRunLoop(runLoop.get());
    if (frame != nullptr)
        frame->setRunLoop(runLoop.get());
}

tresult PLUGIN_API VSTGUIEditor::onWheel(float distance)
{
    return frame != nullptr && frame->onWheel(distance, 0) ? kResultTrue : kResultFalse;
}

tresult PLUGIN_API VSTGUIEditor::onKeyDown(char16 key, int16, int16)
{
    return frame != nullptr && frame->onKeyDown(key) != -1 ? kResultTrue : kResultFalse;
}

tresult PLUGIN_API VSTGUIEditor::onKeyUp(char16 key, int16, int16)
{
    return frame != nullptr && frame->onKeyUp(key) != -1 ? kResultTrue : kResultFalse;
}

long VSTGUIEditor::getKnobMode() const
{
    return controller ? static_cast<long>(controller->getHostKnobMode()) : VSTGUI::kCircularMode;
}

VSTGUI::IPlatformRunLoop* VSTGUIEditor::getRunLoop() const
{
    return runLoop.get();
}

VSTGUI::CMessageResult VSTGUIEditor::notify(VSTGUI::CBaseObject*, const char* message)
{
    if (message == nullptr || std::strcmp(message, VSTGUI::CVSTGUITimer::kMsgTimer) != 0)
        return VSTGUI::kMessageUnknown;
    if (frame != nullptr)
        frame->idle();
    return VSTGUI::kMessageNotified;
}

void VSTGUIEditor::attachedToParent()
{
    findRunLoop();
    timer->start();
    if (open(systemWindow) && frame != nullptr)
    {
        frame->setScaleFactor(contentScale);
        rect = ViewRect(0, 0,
                        static_cast<int32>(VSTGUI::scaledLength(frame->getWidth(), contentScale)),
                        static_cast<int32>(VSTGUI::scaledLength(frame->getHeight(), contentScale)));
        if (plugFrame)
            plugFrame->resizeView(this, &rect);
        frame->drawNow();
    }
}

void VSTGUIEditor::removedFromParent()
{
    timer->stop();
    close();
    // The window must not outlive the loop that feeds it.
    if (frame != nullptr)
        frame->forget();
    frame = nullptr;
    useRunLoop(nullptr);
}

} // namespace Steinberg::Vst
