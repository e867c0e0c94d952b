#include "lv2/lv2_ui.h"

#include "base/smartpointer.h"
#include "controller/qtz_controller.h"
#include "hosting/plugframe.h"
#include "hosting/runloop.h"
#include "lv2/lv2_ports.h"
#include "lv2/port_writer.h"
#include "vstgui/linux/linuxresources.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace ferrovane::lv2
{

namespace
{

using namespace Steinberg;
using namespace Steinberg::Vst;

struct Ui
{
    IPtr<Hosting::RunLoop> runLoop;
    IPtr<Hosting::PlugFrame> frame;
    IPtr<QTZ_Controller> controller;
    IPtr<IPlugView> view;
    const LV2UI_Resize* resize = nullptr;
};

const void* featureData(const LV2_Feature* const* features, const char* uri)
{
    for (; features != nullptr && *features != nullptr; ++features)
        if (std::strcmp((*features)->URI, uri) == 0)
            return (*features)->data;
    return nullptr;
}

bool hasFeature(const LV2_Feature* const* features, const char* uri)
{
    for (; features != nullptr && *features != nullptr; ++features)
        if (std::strcmp((*features)->URI, uri) == 0)
            return true;
    return false;
}

// The children of `parent`, bottom first; empty when it cannot be asked.
std::vector<xcb_window_t> childrenOf(xcb_window_t parent)
{
    std::vector<xcb_window_t> children;
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection) == 0)
    {
        xcb_query_tree_reply_t* tree =
            xcb_query_tree_reply(connection, xcb_query_tree(connection, parent), nullptr);
        if (tree != nullptr)
        {
            const xcb_window_t* first = xcb_query_tree_children(tree);
            children.assign(first, first + xcb_query_tree_children_length(tree));
            std::free(tree);
        }
    }
    xcb_disconnect(connection);
    return children;
}

void tellSize(const Ui& ui, int32 width, int32 height)
{
    if (ui.resize != nullptr && ui.resize->ui_resize != nullptr)
        ui.resize->ui_resize(ui.resize->handle, width, height);
}

void closeUi(Ui& ui)
{
    if (ui.view)
    {
        ui.view->removed();
        ui.view->setFrame(nullptr);
        ui.view = nullptr;
    }
    if (ui.controller)
    {
        ui.controller->terminate();
        ui.controller = nullptr;
    }
}

// Everything that can fail; false leaves what was made for closeUi.
bool openUi(Ui& ui, const std::string& bundle, xcb_window_t parent, LV2UI_Write_Function write,
            LV2UI_Controller hostController, const LV2UI_Touch* touch, LV2UI_Widget* widget)
{
    VSTGUI::setResourcesFolder(bundle.empty() || bundle.back() == '/' ? bundle : bundle + '/');

    ui.runLoop = owned(new Hosting::RunLoop);
    ui.frame = owned(new Hosting::PlugFrame(ui.runLoop));
    ui.frame->setResizeParent([&ui](int32 width, int32 height) { tellSize(ui, width, height); });
    ui.controller = owned(new QTZ_Controller);
    if (ui.controller->initialize(nullptr) != kResultOk)
        return false;
    const IPtr<PortWriter> writer = owned(new PortWriter(write, hostController, touch));
    ui.controller->setComponentHandler(writer);

    ui.view = owned(ui.controller->createView(ViewType::kEditor));
    if (!ui.view || ui.view->setFrame(ui.frame) != kResultOk)
        return false;
    const std::vector<xcb_window_t> before = childrenOf(parent);
    if (ui.view->attached(reinterpret_cast<void*>(static_cast<std::uintptr_t>(parent)),
                          kPlatformTypeX11EmbedWindowID) != kResultOk)
        return false;
    // The editor asks the frame for its size when attached, and so the host
    // through tellSize. Its window is the parent's child that was not there
    // before.
    for (xcb_window_t child : childrenOf(parent))
        if (std::find(before.begin(), before.end(), child) == before.end())
            *widget = reinterpret_cast<LV2UI_Widget>(static_cast<std::uintptr_t>(child));
    return true;
}

LV2UI_Handle instantiate(const LV2UI_Descriptor*, const char*, const char* bundlePath,
                         LV2UI_Write_Function write, LV2UI_Controller controller,
                         LV2UI_Widget* widget, const LV2_Feature* const* features)
{
    if (widget == nullptr || !hasFeature(features, LV2_UI__parent))
        return nullptr;
    const auto parent = static_cast<xcb_window_t>(
        reinterpret_cast<std::uintptr_t>(featureData(features, LV2_UI__parent)));
    if (parent == 0)
        return nullptr;
    Ui* ui = new (std::nothrow) Ui;
    if (ui == nullptr)
        return nullptr;
    try
    {
        ui->resize = static_cast<const LV2UI_Resize*>(featureData(features, LV2_UI__resize));
        const auto* touch = static_cast<const LV2UI_Touch*>(featureData(features, LV2_UI__touch));
        *widget = nullptr;
        if (openUi(*ui, bundlePath != nullptr ? bundlePath : "", parent, write, controller, touch,
                   widget))
            return ui;
    }
    catch (const std::bad_alloc&)
    {
    }
    closeUi(*ui);
    delete ui;
    return nullptr;
}

void cleanup(LV2UI_Handle handle)
{
    Ui* ui = static_cast<Ui*>(handle);
    closeUi(*ui);
    delete ui;
}

void portEvent(LV2UI_Handle handle, uint32_t index, uint32_t size, uint32_t format,
               const void* buffer)
{
    const ControlPort* port = controlPortAt(index);
    if (port == nullptr || format != 0 || size != sizeof(float) || buffer == nullptr)
        return;
    float value;
    std::memcpy(&value, buffer, sizeof value);
    const double normalized = normalizedFromPort(*port, value);
    if (std::isnan(normalized))
        return;
    static_cast<Ui*>(handle)->controller->setParamNormalized(port->parameter.id, normalized);
}

int idle(LV2UI_Handle handle)
{
    try
    {
        static_cast<Ui*>(handle)->runLoop->runOnce(std::chrono::milliseconds(0));
    }
    catch (const std::bad_alloc&)
    {
        // This tick is lost; the next one tries again.
    }
    return 0;
}

// The host resized the parent: the editor takes the size it allows.
int hostResized(LV2UI_Feature_Handle handle, int width, int height)
{
    Ui* ui = static_cast<Ui*>(handle);
    ViewRect size(0, 0, width, height);
    ui->view->checkSizeConstraint(&size);
    return ui->view->onSize(&size) == kResultOk ? 0 : 1;
}

constexpr LV2UI_Idle_Interface kIdleInterface{idle};

const void* extensionData(const char* uri)
{
    if (uri == nullptr)
        return nullptr;
    if (std::strcmp(uri, LV2_UI__idleInterface) == 0)
        return &kIdleInterface;
    // The host calls it with the UI's handle in place of the handle field.
    static const LV2UI_Resize resizeInterface{nullptr, hostResized};
    if (std::strcmp(uri, LV2_UI__resize) == 0)
        return &resizeInterface;
    return nullptr;
}

constexpr LV2UI_Descriptor kDescriptor{kUiUri, instantiate, cleanup, portEvent, extensionData};

} // namespace

const LV2UI_Descriptor* uiDescriptor(uint32_t index)
{
    return index == 0 ? &kDescriptor : nullptr;
}

} // namespace ferrovane::lv2
