#include "commands/commands.h"

#include "audio/pending_file.h"
#include "command_line/file_names.h"
#include "common/tool_error.h"
#include "common/tool_messages.h"
#include "plugin/parameter_set.h"
#include "plugin/plugin_instance.h"

#include "hosting/parentwindow.h"
#include "hosting/plugframe.h"
#include "hosting/runloop.h"
#include "hosting/windowcapture.h"
#include "hosting/xvfbserver.h"
#include "pluginterfaces/gui/iplugviewcontentscalesupport.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace ferrovane::host
{

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace std::chrono_literals;

namespace
{

// Room for any editor size the plug-in asks for; the parent follows resizeView.
constexpr int kParentSide = 400;
constexpr auto kShownLimit = 10s;

// The parent window on the current display, or on a private Xvfb started
// into `server` when there is none to open. The window's connection is the
// first the tool makes: a server that resets when its last client leaves
// never sees the tool leave before the editor is open.
std::unique_ptr<Hosting::ParentWindow>
openParentWindow(std::unique_ptr<Hosting::XvfbServer>& server)
{
    std::string error;
    if (std::getenv("DISPLAY") != nullptr)
        if (auto parent = Hosting::ParentWindow::open(kParentSide, kParentSide, error))
            return parent;
    server = Hosting::XvfbServer::start(error);
    if (!server)
        throw ToolError("no X display and no private one: " + error);
    auto parent = Hosting::ParentWindow::open(kParentSide, kParentSide, error);
    if (!parent)
        throw ToolError(error);
    return parent;
}

std::string formatScale(double scale)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", scale);
    return text;
}

// The editor attached to a parent window as a host attaches it, told the
// display scale first; removed and released again in the destructor.
class OpenEditor
{
public:
    OpenEditor(IEditController* controller, Hosting::ParentWindow& parent, Hosting::RunLoop* loop,
               double scale)
        : plugFrame(owned(new Hosting::PlugFrame(loop)))
    {
        if (controller == nullptr)
            throw ToolError("the plug-in has no edit controller");
        view = owned(controller->createView("editor"));
        if (!view)
            throw ToolError("the plug-in has no editor");
        if (view->isPlatformTypeSupported(kPlatformTypeX11EmbedWindowID) != kResultTrue)
            throw ToolError("the plug-in's editor does not embed in X11 windows");
        if (scale != 1.0)
        {
            FUnknownPtr<IPlugViewContentScaleSupport> scaling(view);
            if (!scaling)
                throw ToolError("the plug-in's editor takes no display scale");
            if (scaling->setContentScaleFactor(static_cast<float>(scale)) != kResultOk)
                throw ToolError("the plug-in's editor refused the display scale " +
                                formatScale(scale));
        }
        plugFrame->setResizeParent([&parent](int32 w, int32 h) { parent.resize(w, h); });
        view->setFrame(plugFrame);
        if (view->attached(parent.getHandle(), kPlatformTypeX11EmbedWindowID) != kResultOk)
        {
            view->setFrame(nullptr);
            throw ToolError("the plug-in's editor refused its parent window");
        }
    }
    ~OpenEditor()
    {
        view->setFrame(nullptr);
        view->removed();
    }
    OpenEditor(const OpenEditor&) = delete;
    OpenEditor& operator=(const OpenEditor&) = delete;

private:
    IPtr<Hosting::PlugFrame> plugFrame;
    IPtr<IPlugView> view;
};

} // namespace

void runScreenshot(const CommandLine& line)
{
    const std::string& output = line.positional.back();
    requirePngName("screenshot saves", output);
    PendingFile file(output);
    auto module = std::make_shared<PluginModule>(line.bundle());
    PluginInstance instance(module, module->audioClass(line.audioClass));
    const ParameterSet parameters(instance.controller());
    for (const ParameterSetting& setting : line.settings)
    {
        const ParameterEntry& parameter = parameters.get(setting.name);
        instance.controller()->setParamNormalized(parameter.info.id,
                                                  parameters.readValue(parameter, setting.value));
    }

    std::unique_ptr<Hosting::XvfbServer> server;
    const auto parent = openParentWindow(server);
    IPtr<Hosting::RunLoop> loop = owned(new Hosting::RunLoop);
    Hosting::WindowPixels picture;
    {
        OpenEditor editor(instance.controller(), *parent, loop, line.scale);
        // An editor that maps its window itself has drawn it when attached
        // returns, the parent being on the screen; one that makes or maps it
        // later, on an event, is waited for.
        xcb_window_t window = XCB_WINDOW_NONE;
        const bool shown = loop->runUntil(
            [&]
            {
                auto tree = parent->queryChildren();
                window = tree && xcb_query_tree_children_length(tree.get()) > 0
                             ? xcb_query_tree_children(tree.get())[0]
                             : static_cast<xcb_window_t>(XCB_WINDOW_NONE);
                return window != XCB_WINDOW_NONE && parent->isViewable(window);
            },
            kShownLimit);
        if (window == XCB_WINDOW_NONE)
            throw ToolError("the editor made no window");
        if (!shown)
            throw ToolError("the editor's window was not shown");
        picture = Hosting::captureWindow(parent->getConnection(), window);
    }
    if (picture.pixels.empty())
        throw ToolError("cannot read the editor's window");

    errno = 0;
    if (!Hosting::writePng(picture, file.path()))
    {
        const int systemError = errno;
        throw ToolError("cannot write " + output + ": " +
                        (systemError != 0 ? std::strerror(systemError) : "the PNG encoder failed"));
    }
    file.commit();
    summary("screenshot  %s  %d x %d pixels%s%s\n", output.c_str(), picture.width, picture.height,
            server ? ", on a private X display " : "", server ? server->getDisplay().c_str() : "");
}

} // namespace ferrovane::host
