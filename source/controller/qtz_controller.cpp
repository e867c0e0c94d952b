#include "controller/qtz_controller.h"

#include "base/ustring.h"
#include "component/component_state.h"
#include "controller/bw_parameter.h"
#include "editor/controller_view_updates.h"
#include "controller/drive_parameter.h"
#include "controller/hq_parameter.h"
#include "controller/parameter_description.h"
#include "editor/qtz_editor_view.h"
#include "parameter_table.h"
#include "pluginterfaces/base/ibstream.h"
#include "pluginterfaces/vst/ivstmidicontrollers.h"
#include "vst/editorview.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <optional>
#include <utility>

namespace Steinberg::Vst
{

namespace
{

constexpr const char8* kInitialMessageText = "Hello World!";

// The controller state: a byte-order byte, then the text's 128 units.
constexpr uint8 kLittleEndianText = 0;
constexpr int32 kTextBytes = kString128Units * 2;

void toLittleEndian(const String128 units, uint8 (&bytes)[kTextBytes])
{
    for (int32 i = 0; i < kString128Units; ++i)
    {
        bytes[2 * i] = static_cast<uint8>(units[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<uint8>(units[i] >> 8);
    }
}

} // namespace

tresult PLUGIN_API QTZ_Controller::initialize(FUnknown* context)
{
    // The base only notices a second initialize when a context was given.
    if (getParameterCount() != 0)
        return kResultFalse;
    const tresult result = EditControllerEx1::initialize(context);
    if (result != kResultOk)
        return result;
    try
    {
        // terminate keeps the unit, so a later initialize finds it registered.
        if (getUnitCount() == 0)
            addUnit(new Unit(u"", ferrovane::kDriveUnitId, kRootUnitId, kNoProgramListId));

        using namespace ferrovane;
        if (Parameter* drive = parameters.addParameter(
                new DriveParameter(parameterFlags(kDriveParameter), kDriveParameter.id)))
            drive->setUnitID(kDriveUnitId);
        parameters.addParameter(new HQParameter(parameterFlags(kHQParameter), kHQParameter.id));
        parameters.addParameter(new BWParameter(parameterFlags(kBWParameter), kBWParameter.id));
        parameters.addParameter(describeParameter(kBypassParameter,
                                                  parameterFlags(kBypassParameter),
                                                  static_cast<int32>(kBypassParameter.id)));
    }
    catch (const std::bad_alloc&)
    {
        parameters.removeAll();
        return kOutOfMemory;
    }
    widenAscii(messageText, kString128Units, kInitialMessageText);
    return kResultOk;
}

tresult PLUGIN_API QTZ_Controller::terminate()
{
    openViews.clear();
    return EditControllerEx1::terminate();
}

tresult PLUGIN_API QTZ_Controller::setComponentState(IBStream* state)
{
    if (state == nullptr)
        return kResultOk;

    ferrovane::MirroredComponentState mirrored;
    // The component refuses a state whose Drive is not finite; showing the
    // clamped value would show a Drive that is not being played.
    if (!ferrovane::readMirroredComponentState(*state, mirrored) || !std::isfinite(mirrored.drive))
        return kResultFalse;
    setParamNormalized(kDriveId, static_cast<ParamValue>(mirrored.drive));
    // The drive gain is the component's own business. A switch is on exactly
    // when the component switches it on.
    const std::pair<ParamID, const std::optional<int32>&> switches[] = {
        {kBypassId, mirrored.bypass}, {kHQId, mirrored.hq}, {kBWId, mirrored.bw}};
    for (const auto& [id, stored] : switches)
    {
        if (stored)
            setParamNormalized(id, ferrovane::storedSwitchIsOn(*stored) ? 1.0 : 0.0);
    }
    return kResultOk;
}

tresult PLUGIN_API QTZ_Controller::getState(IBStream* state)
{
    if (state == nullptr)
        return kInvalidArgument;
    uint8 byteOrder = kLittleEndianText;
    if (state->write(&byteOrder, sizeof byteOrder, nullptr) != kResultOk)
        return kResultFalse;
    uint8 text[kTextBytes];
    toLittleEndian(messageText, text);
    return state->write(text, kTextBytes, nullptr);
}

tresult PLUGIN_API QTZ_Controller::setState(IBStream* state)
{
    if (state == nullptr)
        return kInvalidArgument;
    uint8 byteOrder = kLittleEndianText;
    tresult result = state->read(&byteOrder, sizeof byteOrder, nullptr);
    if (result != kResultOk)
        return result;

    // Read into a copy of the current text, so that a failed read changes
    // nothing and units that a stream does not deliver keep their old values.
    uint8 text[kTextBytes];
    toLittleEndian(messageText, text);
    result = state->read(text, kTextBytes, nullptr);
    if (result != kResultOk)
        return result;

    const bool bigEndian = byteOrder != kLittleEndianText;
    for (int32 i = 0; i < kString128Units; ++i)
    {
        const uint8 first = text[2 * i];
        const uint8 second = text[2 * i + 1];
        messageText[i] = bigEndian ? static_cast<char16>(first << 8 | second)
                                   : static_cast<char16>(second << 8 | first);
    }

    // By index: a view may leave the list while it is told.
    for (size_t i = 0; i < openViews.size(); ++i)
        openViews[i].updates->refreshMessageText();
    return kResultOk;
}

tresult PLUGIN_API QTZ_Controller::setParamNormalized(ParamID tag, ParamValue value)
{
    const tresult result = EditControllerEx1::setParamNormalized(tag, value);
    for (size_t i = 0; i < openViews.size(); ++i)
        openViews[i].updates->updateControl(tag, value);
    return result;
}

tresult QTZ_Controller::receiveText(const char8* text)
{
    // One call, so that the line stays whole; the text is an argument, never the format.
    if (text != nullptr)
        std::fprintf(stderr, "[QTZ_Controller] received: %s\n", text);
    return kResultOk;
}

IPlugView* PLUGIN_API QTZ_Controller::createView(FIDString name)
{
    if (name == nullptr || std::strcmp(name, "editor") != 0)
        return nullptr;
    try
    {
        return new QTZ_EditorView(this);
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
}

void QTZ_Controller::editorAttached(EditorView* view)
{
    auto* updates = dynamic_cast<ferrovane::ControllerViewUpdates*>(view);
    if (updates == nullptr)
        return;
    try
    {
        openViews.push_back({view, updates});
    }
    catch (const std::bad_alloc&)
    {
        // The view then simply does not follow the parameters.
    }
}

void QTZ_Controller::editorRemoved(EditorView* view)
{
    // Compared by address: the view may be in its destructor already.
    const auto entry = std::find_if(openViews.begin(), openViews.end(),
                                    [view](const OpenView& open) { return open.view == view; });
    if (entry != openViews.end())
        openViews.erase(entry);
}

tresult PLUGIN_API QTZ_Controller::getMidiControllerAssignment(int32, int16,
                                                               CtrlNumber midiControllerNumber,
                                                               ParamID& id)
{
    if (midiControllerNumber != kCtrlVolume)
        return kResultFalse;
    id = kDriveId;
    return kResultTrue;
}

} // namespace Steinberg::Vst
