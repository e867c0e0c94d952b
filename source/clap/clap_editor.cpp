/*
 * Shows the VST 3 editor view inside a CLAP host's window and carries parameter values both ways.
 * The gui functions that need an open Editor reach it through editorOf, which yields null off the
 * main thread. Edits go from the view through the controller to EditHandler, which puts them on
 * the plug-in's queue. Values come back when FollowTimer has follow() compare the engine with the
 * controller. The host creates the editor, gives it a parent and later destroys it; close() then
 * takes down what open() built, view first.
 */
#include "clap/clap_editor.h"

#include "base/smartpointer.h"
#include "clap/clap_parameters.h"
#include "clap/clap_plugin.h"
#include "clap/ext/gui.h"
#include "controller/qtz_controller.h"
#include "hosting/plugframe.h"
#include "pluginterfaces/gui/iplugviewcontentscalesupport.h"

#if defined(_WIN32)
#include "vstgui/win32/win32resources.h"
#include "vstgui/win32/win32runloop.h"

#include <windows.h>
#else
#include "clap/clap_run_loop.h"
#include "clap/embedded_images.h"
#include "vstgui/linux/residentlibraries.h"
#endif

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

namespace ferrovane::clap
{

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{

// How often the controls follow values the host set.
constexpr unsigned kFollowMilliseconds = 30;

// The edit controller's component handler: every edit to the plug-in's queue.
class EditHandler : public FObject, public IComponentHandler
{
public:
    explicit EditHandler(Plugin& plugin)
        : plugin(plugin)
    {
    }

    tresult PLUGIN_API beginEdit(ParamID id) override { return edit(Edit::Kind::Begin, id, 0.0); }
    tresult PLUGIN_API performEdit(ParamID id, ParamValue normalized) override
    {
        return edit(Edit::Kind::Value, id, normalized);
    }
    tresult PLUGIN_API endEdit(ParamID id) override { return edit(Edit::Kind::End, id, 0.0); }
    // The editor cannot restart the plug-in.
    tresult PLUGIN_API restartComponent(int32) override { return kNotImplemented; }

    // Whether a gesture on parameter id is under way.
    bool inGesture(ParamID id) const { return id < gestures.size() && gestures[id]; }

    FUNKNOWN_METHODS(IComponentHandler, FObject)

private:
    // Serves begin, value and end alike: an unknown id is refused before gestures is touched, then
    // the edit is queued. The ids in kParameters must stay below EditQueue::kIds, because gestures
    // is indexed here without a bounds check.
    tresult edit(Edit::Kind kind, ParamID id, double normalized)
    {
        if (parameterWithId(id) == nullptr)
            return kInvalidArgument;
        // Values leave the flag alone. For id 1, Begin sets gestures[1], the values of the drag
        // keep it set and End clears it, so follow() stays off that control for the whole drag.
        if (kind != Edit::Kind::Value)
            gestures[id] = kind == Edit::Kind::Begin;
        plugin.queueEdit({kind, id, normalized});
        return kResultOk;
    }

    Plugin& plugin;
    std::array<bool, EditQueue::kIds> gestures{};
};

#if defined(_WIN32)
// On a window timer of the host's user-interface thread.
class FollowTimer : public VSTGUI::IRunLoopTimerCallback
{
public:
    explicit FollowTimer(Editor& editor)
        : editor(editor)
    {
    }
    void onTimerFired() override;

private:
    // Not owned. The loop that fires this timer has to go before the editor does, which close()
    // sees to by resetting followLoop.
    Editor& editor;
};
#else
// On a timer of the host's (timer-support, or posix-fd-support's poll).
class FollowTimer : public FObject, public Linux::ITimerHandler
{
public:
    explicit FollowTimer(Editor& editor)
        : editor(editor)
    {
    }
    void PLUGIN_API onTimer() override;
    FUNKNOWN_METHODS(Linux::ITimerHandler, FObject)

private:
    // Not owned: reference counting keeps this timer alive, not the editor, so close() closes the
    // run loop before the editor's memory goes.
    Editor& editor;
};
#endif

#if defined(_WIN32)
// These two name the same window system, the first to the CLAP host and the second to
// view->attached(), so they have to change together.
constexpr const char* kWindowApi = CLAP_WINDOW_API_WIN32;
constexpr FIDString kPlatformType = kPlatformTypeHWND;
#else
constexpr const char* kWindowApi = CLAP_WINDOW_API_X11;
constexpr FIDString kPlatformType = kPlatformTypeX11EmbedWindowID;
#endif

} // namespace

class Editor
{
public:
    explicit Editor(Plugin& plugin)
        : plugin(plugin)
    {
    }
    // Also cleans up after an open() that failed halfway.
    ~Editor() { close(); }
    Editor(const Editor&) = delete;
    Editor& operator=(const Editor&) = delete;

    // False, with what was made for close, when the editor cannot be made.
    bool open()
    {
#if defined(_WIN32)
        frame = owned(new Hosting::PlugFrame);
#else
        runLoop = owned(new RunLoop(plugin.host));
        frame = owned(new Hosting::PlugFrame(runLoop));
#endif
        frame->setResizeParent([this](int32 width, int32 height)
                               { askHostToResize(width, height); });
        controller = owned(new QTZ_Controller);
        if (controller->initialize(nullptr) != kResultOk)
            return false;
        handler = owned(new EditHandler(plugin));
        controller->setComponentHandler(handler);
        // Needs the handler, which it asks about gestures. Running it before createView means the
        // controller already holds the engine's values when the view is made.
        follow();
        view = owned(controller->createView(ViewType::kEditor));
        if (!view || view->setFrame(frame) != kResultOk)
            return false;
#if defined(_WIN32)
        followLoop = VSTGUI::Win32RunLoop::create();
        return followLoop && followLoop->registerTimer(&followTimer, kFollowMilliseconds);
#else
        // An editor whose controls could not follow the host counts as failed, so the result of
        // registerTimer is the result of open().
        followTimer = owned(new FollowTimer(*this));
        return runLoop->registerTimer(followTimer, kFollowMilliseconds) == kResultOk;
#endif
    }

    // The view goes first, since the controller made it and the run loop serves it, and both must
    // still work while removed() runs. The null checks let this run on an editor that open() left
    // half made, or a second time from the destructor.
    void close()
    {
        if (view)
        {
            // removed() answers a successful attached(), so a view that never got a parent is
            // spared it.
            if (attached)
                view->removed();
            // Cleared before the reference is dropped, so that a view somebody else still holds
            // does not keep a pointer to the frame.
            view->setFrame(nullptr);
            view = nullptr;
        }
        attached = false;
#if defined(_WIN32)
        followLoop.reset();
#else
        if (runLoop)
            runLoop->close();
#endif
        if (controller)
        {
            controller->terminate();
            controller = nullptr;
        }
    }

    // The controls to every value the engine plays, except where an edit of
    // the editor's own is under way or on its way to the engine.
    void follow()
    {
        for (const ParameterDefinition* definition : kParameters)
        {
            const ParamID id = definition->id;
            const double value = plugin.engine.normalized(id);
            // An edit that is queued but not yet played leaves the engine on the old value. With
            // the engine at 0.2 and 0.7 just queued, copying the engine's value would make the
            // control jump back to 0.2. Equal values are skipped too, so an unchanged control is
            // not touched on each tick.
            if (handler->inGesture(id) || plugin.editPending(id) ||
                controller->getParamNormalized(id) == value)
                continue;
            controller->setParamNormalized(id, value);
        }
    }

    bool setScale(double scale)
    {
        // Asks the view for the interface; the pointer is null when the view does not offer it,
        // and the scale is then refused.
        FUnknownPtr<IPlugViewContentScaleSupport> scaling(view.get());
        return scaling && scaling->setContentScaleFactor(static_cast<float>(scale)) == kResultOk;
    }

    // Relies on view being set. createEditor keeps an editor only if open() succeeded, and open()
    // fails without a view.
    bool size(std::uint32_t& width, std::uint32_t& height) const
    {
        ViewRect rect;
        if (view->getSize(&rect) != kResultOk)
            return false;
        width = static_cast<std::uint32_t>(rect.getWidth());
        height = static_cast<std::uint32_t>(rect.getHeight());
        return true;
    }

    bool setParent(const clap_window_t& window)
    {
        // One parent at a time: a second call while attached is refused. A failed attach leaves
        // the flag false, so the host may try again.
        if (attached)
            return false;
#if defined(_WIN32)
        void* parent = window.win32;
#else
        // An X11 window is a number, not an address. It is widened to pointer size to fit the
        // void* that attached() takes.
        void* parent = reinterpret_cast<void*>(static_cast<std::uintptr_t>(window.x11));
#endif
        attached = view->attached(parent, kPlatformType) == kResultOk;
        return attached;
    }

    Plugin& plugin;
#if !defined(_WIN32)
    IPtr<RunLoop> runLoop;
#endif

private:
    void askHostToResize(int32 width, int32 height)
    {
        const auto* gui = plugin.host.get_extension != nullptr
                              ? static_cast<const clap_host_gui_t*>(
                                    plugin.host.get_extension(&plugin.host, CLAP_EXT_GUI))
                              : nullptr;
        // The sizes are checked before the casts, because a negative one would wrap: -1 would
        // become 4294967295. A host without the gui extension or without request_resize is not
        // asked.
        if (gui != nullptr && gui->request_resize != nullptr && width > 0 && height > 0)
            gui->request_resize(&plugin.host, static_cast<std::uint32_t>(width),
                                static_cast<std::uint32_t>(height));
    }

    IPtr<Hosting::PlugFrame> frame;
    IPtr<QTZ_Controller> controller;
    IPtr<EditHandler> handler;
#if defined(_WIN32)
    // Declared before followLoop and therefore destroyed after it, so the loop never outlives the
    // callback registered with it.
    FollowTimer followTimer{*this};
    std::unique_ptr<VSTGUI::Win32RunLoop> followLoop;
#else
    IPtr<FollowTimer> followTimer;
#endif
    IPtr<IPlugView> view;
    bool attached = false;
};

namespace
{

#if defined(_WIN32)
void FollowTimer::onTimerFired()
{
    editor.follow();
}
#else
void PLUGIN_API FollowTimer::onTimer()
{
    editor.follow();
}
#endif

// The plug-in with an open editor, on the main thread; else null.
Editor* editorOf(const clap_plugin_t* plugin)
{
    Plugin* self = Plugin::from(plugin);
    return self != nullptr && self->onMainThread() ? self->editor.get() : nullptr;
}

bool CLAP_ABI isApiSupported(const clap_plugin_t*, const char* api, bool floating)
{
    // The null check has to precede strcmp; createEditor passes the host's api here unchecked.
    return !floating && api != nullptr && std::strcmp(api, kWindowApi) == 0;
}

bool CLAP_ABI preferredApi(const clap_plugin_t*, const char** api, bool* floating)
{
    if (api == nullptr || floating == nullptr)
        return false;
    *api = kWindowApi;
    *floating = false;
    return true;
}

bool CLAP_ABI createEditor(const clap_plugin_t* plugin, const char* api, bool floating)
{
    Plugin* self = Plugin::from(plugin);
    // While an editor exists another create is refused, not taken as a replacement.
    if (self == nullptr || !self->onMainThread() || self->editor ||
        !isApiSupported(plugin, api, floating))
        return false;
#if !defined(_WIN32)
    if (!RunLoop::hostCanRun(self->host))
        return false;
#endif
    try
    {
        // Stored before open() runs, so editorOf can already find it if the host calls back
        // meanwhile. When open() fails or memory runs out, control falls through to the reset
        // below, whose destructor closes whatever was made. The catch keeps bad_alloc from passing
        // into the host through a C interface.
        self->editor.reset(new Editor(*self));
        if (self->editor->open())
            return true;
    }
    catch (const std::bad_alloc&)
    {
    }
    self->editor.reset();
    return false;
}

void CLAP_ABI destroyEditor(const clap_plugin_t* plugin)
{
    Plugin* self = Plugin::from(plugin);
    if (self != nullptr && self->onMainThread())
        self->editor.reset();
}

bool CLAP_ABI setScale(const clap_plugin_t* plugin, double scale)
{
    Editor* editor = editorOf(plugin);
    return editor != nullptr && editor->setScale(scale);
}

bool CLAP_ABI getSize(const clap_plugin_t* plugin, std::uint32_t* width, std::uint32_t* height)
{
    Editor* editor = editorOf(plugin);
    return editor != nullptr && width != nullptr && height != nullptr &&
           editor->size(*width, *height);
}

bool CLAP_ABI canResize(const clap_plugin_t*)
{
    return false;
}

// The hints of an editor of one size: no resizing either way. Hosts that
// ask warn when there are none.
bool CLAP_ABI resizeHints(const clap_plugin_t* plugin, clap_gui_resize_hints_t* hints)
{
    if (editorOf(plugin) == nullptr || hints == nullptr)
        return false;
    *hints = {false, false, false, 0, 0};
    return true;
}

bool CLAP_ABI adjustSize(const clap_plugin_t*, std::uint32_t*, std::uint32_t*)
{
    return false;
}

// The one size the editor has is the only one it takes.
bool CLAP_ABI setSize(const clap_plugin_t* plugin, std::uint32_t width, std::uint32_t height)
{
    Editor* editor = editorOf(plugin);
    std::uint32_t currentWidth = 0;
    std::uint32_t currentHeight = 0;
    return editor != nullptr && editor->size(currentWidth, currentHeight) &&
           width == currentWidth && height == currentHeight;
}

bool CLAP_ABI setParent(const clap_plugin_t* plugin, const clap_window_t* window)
{
    Editor* editor = editorOf(plugin);
    return editor != nullptr && window != nullptr && window->api != nullptr &&
           std::strcmp(window->api, kWindowApi) == 0 && editor->setParent(*window);
}

bool CLAP_ABI setTransient(const clap_plugin_t*, const clap_window_t*)
{
    return false;
}

void CLAP_ABI suggestTitle(const clap_plugin_t*, const char*)
{
}

// The embedded window is shown and hidden with the host's.
bool CLAP_ABI showOrHide(const clap_plugin_t* plugin)
{
    return editorOf(plugin) != nullptr;
}

// Filled by position, so the order must match the CLAP struct. Several entries share a signature,
// and swapping those would still compile. showOrHide stands twice, for show and for hide.
constexpr clap_plugin_gui_t kGui{isApiSupported, preferredApi, createEditor, destroyEditor,
                                 setScale,       getSize,      canResize,    resizeHints,
                                 adjustSize,     setSize,      setParent,    setTransient,
                                 suggestTitle,   showOrHide,   showOrHide};

#if !defined(_WIN32)
void CLAP_ABI onTimer(const clap_plugin_t* plugin, clap_id id)
{
    // A timer call that arrives after the editor was destroyed finds none and is dropped; onFd
    // does the same for descriptors.
    if (Editor* editor = editorOf(plugin))
        editor->runLoop->onTimer(id);
}

void CLAP_ABI onFd(const clap_plugin_t* plugin, int fd, clap_posix_fd_flags_t)
{
    if (Editor* editor = editorOf(plugin))
        editor->runLoop->onFd(fd);
}

constexpr clap_plugin_timer_support_t kTimerSupport{onTimer};
constexpr clap_plugin_posix_fd_support_t kPosixFdSupport{onFd};
#endif

} // namespace

// The header only declares Editor, so the delete has to stand here, where the type is complete and
// its destructor is known.
void EditorDeleter::operator()(Editor* editor) const
{
    delete editor;
}

void prepareEditorResources()
{
#if defined(_WIN32)
    // The images are this DLL's resources.
    HMODULE self = nullptr;
    // Looks the module up by an address inside it, which gives this DLL and not the host's
    // executable. The reference count is left unchanged, so no FreeLibrary is owed.
    if (::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                 GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                             reinterpret_cast<LPCWSTR>(&prepareEditorResources), &self))
        VSTGUI::setInstanceHandle(self);
#else
    VSTGUI::keepBackEndLoaded();
    useEmbeddedImages();
#endif
}

// id must not be null, as strcmp reads it at once. The structs returned are constants of the
// module and stay valid while it is loaded.
const void* editorExtension(const char* id)
{
    if (std::strcmp(id, CLAP_EXT_GUI) == 0)
        return &kGui;
#if !defined(_WIN32)
    if (std::strcmp(id, CLAP_EXT_TIMER_SUPPORT) == 0)
        return &kTimerSupport;
    if (std::strcmp(id, CLAP_EXT_POSIX_FD_SUPPORT) == 0)
        return &kPosixFdSupport;
#endif
    return nullptr;
}

} // namespace ferrovane::clap
