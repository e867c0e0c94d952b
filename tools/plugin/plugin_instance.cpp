/*
 * Creates a plug-in's component and controller, readies them for audio and moves their state in
 * and out as presets. A constructor runs create and then connectAndSync, and its flags and
 * pointers record how far it got, so teardown can undo a complete or a half-made instance. State
 * travels as memory streams: the component's bytes go to the component itself and to the
 * controller, which keeps the two in step. Processing is a separate phase on top, begun by
 * startProcessing and ended by stopProcessing or teardown. openInstance joins these steps for a
 * command, loading the module, choosing the class and applying the preset.
 */
#include "plugin/plugin_instance.h"

#include "common/tool_error.h"

#include "base/fuid.h"
#include "hosting/memorystream.h"
#include "pluginterfaces/vst/vstspeaker.h"

namespace ferrovane::host
{

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{

// kResultTrue has no case of its own because the SDK gives it the same value as kResultOk, and a
// duplicate case would not compile. Codes without a case appear as their number.
std::string resultText(tresult result)
{
    switch (result)
    {
    case kResultOk:
        return "kResultOk";
    case kResultFalse:
        return "kResultFalse";
    case kInvalidArgument:
        return "kInvalidArgument";
    case kNotImplemented:
        return "kNotImplemented";
    case kInternalError:
        return "kInternalError";
    case kNotInitialized:
        return "kNotInitialized";
    case kOutOfMemory:
        return "kOutOfMemory";
    case kNoInterface:
        return "kNoInterface";
    default:
        return "result " + std::to_string(result);
    }
}

// Only kResultOk passes, so a caller that accepts another answer, such as kNotImplemented, must
// test for it first. The text in `what` completes the sentence: "to be activated" with
// kResultFalse gives "the plug-in refused to be activated (kResultFalse)".
void require(tresult result, const std::string& what)
{
    if (result != kResultOk)
        throw ToolError("the plug-in refused " + what + " (" + resultText(result) + ")");
}

// Copies the bytes, so the result stays valid after the stream is released.
Bytes streamBytes(const IPtr<Hosting::MemoryStream>& stream)
{
    return Bytes(stream->getData().begin(), stream->getData().end());
}

// Each call makes a new stream with its own copy and its own read position. That is why loadState
// calls it once per reader instead of passing one stream to both component and controller.
IPtr<Hosting::MemoryStream> streamOf(const Bytes& bytes)
{
    return owned(new Hosting::MemoryStream(std::vector<uint8>(bytes.begin(), bytes.end())));
}

} // namespace

PluginInstance::PluginInstance(std::shared_ptr<PluginModule> module, const ClassEntry& audioClass,
                               bool withController)
    : modulePtr(std::move(module))
    , classEntry(audioClass)
    , hostApplication(owned(new Hosting::HostApplication()))
    , componentHandler(owned(new Hosting::ComponentHandler()))
{
    // The members are already built when this body runs, so teardown can use them even if create
    // throws at its first step.
    try
    {
        create(withController);
    }
    catch (...)
    {
        // No destructor runs for a half-made instance: undo what was done.
        teardown();
        throw;
    }
}

void PluginInstance::create(bool withController)
{
    IPluginFactory* factory = modulePtr->factory();
    void* object = nullptr;
    require(factory->createInstance(classEntry.info.cid, IComponent::iid, &object),
            "to create its component \"" + classEntry.name + "\"");
    // createInstance hands over a reference that belongs to the caller; owned takes it without
    // adding another.
    componentPtr = owned(static_cast<IComponent*>(object));
    require(componentPtr->initialize(hostApplication->unknownCast()),
            "to initialize its component");
    // Set only after initialize succeeded, so that teardown does not call terminate on a component
    // that refused to initialize.
    componentInitialized = true;

    processorPtr = FUnknownPtr<IAudioProcessor>(componentPtr);
    if (!processorPtr)
        throw ToolError("the component \"" + classEntry.name +
                        "\" has no audio processor interface");
    // controllerPtr stays null here, and loadState and showComponentStateInController then skip
    // their controller steps.
    if (!withController)
        return;

    TUID controllerId{};
    object = nullptr;
    // A separate controller needs all of this: the component names a class, the ID is valid and
    // the factory creates the object. If one condition fails, the component itself is asked for
    // the controller interface, which may leave controllerPtr null.
    if (componentPtr->getControllerClassId(controllerId) == kResultOk &&
        FUID(controllerId).isValid() &&
        factory->createInstance(controllerId, IEditController::iid, &object) == kResultOk && object)
    {
        controllerPtr = owned(static_cast<IEditController*>(object));
        separateController = true;
        require(controllerPtr->initialize(hostApplication->unknownCast()),
                "to initialize its edit controller");
        controllerInitialized = true;
    }
    else
        controllerPtr = FUnknownPtr<IEditController>(componentPtr);

    if (controllerPtr)
        connectAndSync();
}

void PluginInstance::connectAndSync()
{
    // A component that is its own controller has no second object to be connected to.
    if (separateController)
        require(connection.connect(componentPtr, controllerPtr),
                "to connect component and controller");
    controllerPtr->setComponentHandler(componentHandler);

    auto stream = owned(new Hosting::MemoryStream());
    require(componentPtr->getState(stream), "to give its component state");
    // getState leaves the position behind the bytes it wrote; without going back, the controller
    // would start reading at the end.
    stream->rewind();
    require(controllerPtr->setComponentState(stream),
            "to take its component state into the controller");
}

PluginInstance::~PluginInstance()
{
    teardown();
}

// Takes things down in the reverse order of their creation: processing, connection, controller,
// component. Each step is guarded by a flag or pointer, so steps that creation did not reach are
// skipped.
void PluginInstance::teardown()
{
    stopProcessing();
    if (connection.isConnected())
        connection.disconnect();
    if (controllerPtr)
        controllerPtr->setComponentHandler(nullptr);
    // False when the component is its own controller, so that one object is terminated once,
    // through the component below.
    if (controllerInitialized)
        controllerPtr->terminate();
    controllerInitialized = false;
    if (componentInitialized)
        componentPtr->terminate();
    componentInitialized = false;
    // The objects' code lives in the loaded library, so they are let go here, while modulePtr
    // still holds the module.
    controllerPtr.reset();
    processorPtr.reset();
    componentPtr.reset();
}

// Needs an instance that is not yet processing. The order matters: buses and set-up are settled
// while the component is inactive, then it is activated, and setProcessing comes last.
void PluginInstance::startProcessing(const ProcessingSetup& setup)
{
    if (setup.channels < 1 || setup.channels > 2)
        throw ToolError("only mono and stereo can be processed, not " +
                        std::to_string(setup.channels) + " channels");
    SpeakerArrangement arrangement = setup.channels == 1 ? SpeakerArr::kMono : SpeakerArr::kStereo;
    // setBusArrangements takes pointers to non-const values, so it gets copies and `arrangement`
    // stays intact for the comparison below.
    SpeakerArrangement input = arrangement;
    SpeakerArrangement output = arrangement;
    const char* layoutName = setup.channels == 1 ? "mono" : "stereo";
    if (processorPtr->setBusArrangements(&input, 1, &output, 1) != kResultOk)
        throw ToolError(std::string("the plug-in does not take ") + layoutName +
                        " input and output");
    SpeakerArrangement gotInput = 0;
    SpeakerArrangement gotOutput = 0;
    if (processorPtr->getBusArrangement(kInput, 0, gotInput) != kResultOk ||
        processorPtr->getBusArrangement(kOutput, 0, gotOutput) != kResultOk ||
        gotInput != arrangement || gotOutput != arrangement)
        throw ToolError(std::string("the plug-in did not set up ") + layoutName + " buses");
    require(componentPtr->activateBus(kAudio, kInput, 0, true), "to activate its audio input");
    require(componentPtr->activateBus(kAudio, kOutput, 0, true), "to activate its audio output");

    if (processorPtr->canProcessSampleSize(kSample32) != kResultTrue)
        throw ToolError("the plug-in cannot process 32-bit float samples");
    ProcessSetup processSetup{setup.processMode, kSample32, setup.maxBlockSize, setup.sampleRate};
    require(processorPtr->setupProcessing(processSetup), "the processing set-up");
    require(componentPtr->setActive(true), "to be activated");
    // Set before setProcessing is tried, so that stopProcessing still deactivates the component if
    // that call is refused.
    active = true;
    // Plug-ins that need no notice answer kNotImplemented.
    const tresult started = processorPtr->setProcessing(true);
    if (started != kResultOk && started != kNotImplemented)
        require(started, "to start processing");
    processing = true;
}

// Undoes activation in reverse order. The flags make a second call, or one without a start, do
// nothing; results are ignored because teardown must carry on.
void PluginInstance::stopProcessing()
{
    if (processing)
        processorPtr->setProcessing(false);
    processing = false;
    if (active)
        componentPtr->setActive(false);
    active = false;
}

PresetContents PluginInstance::saveState() const
{
    PresetContents preset;
    preset.classId = classEntry.classIdText;
    auto componentStream = owned(new Hosting::MemoryStream());
    require(componentPtr->getState(componentStream), "to give its component state");
    preset.componentState = streamBytes(componentStream);
    // A component that is its own controller has a single state, already saved above.
    if (separateController)
    {
        // A controller that keeps no state of its own says so: the preset
        // holds the component state alone, as DAWs save it.
        auto controllerStream = owned(new Hosting::MemoryStream());
        const tresult result = controllerPtr->getState(controllerStream);
        if (result != kNotImplemented)
        {
            require(result, "to give its controller state");
            preset.controllerState = streamBytes(controllerStream);
        }
    }
    return preset;
}

// The class is checked before anything is handed over, so a preset of another class leaves the
// instance as it was.
void PluginInstance::loadState(const PresetContents& preset, const std::string& name)
{
    FUID presetClass;
    if (!presetClass.fromString(preset.classId.c_str()) || !(presetClass == classEntry.info.cid))
    {
        // The raw ID serves as the description unless this module holds the class; then its name
        // and index replace it.
        std::string other = "class " + preset.classId;
        for (const ClassEntry& entry : modulePtr->classes())
            if (presetClass == entry.info.cid)
                other = "\"" + entry.name + "\" (class " + std::to_string(entry.index) + ")";
        throw ToolError(name + " is a preset of " + other + ", not of \"" + classEntry.name +
                        "\" (class " + std::to_string(classEntry.index) + ")");
    }
    require(componentPtr->setState(streamOf(preset.componentState)),
            "the component state in " + name);
    if (!controllerPtr)
        return;
    require(controllerPtr->setComponentState(streamOf(preset.componentState)),
            "the component state in " + name + " (controller)");
    // A controller state in the preset is passed over when the component is its own controller.
    if (preset.controllerState && separateController)
        require(controllerPtr->setState(streamOf(*preset.controllerState)),
                "the controller state in " + name);
}

void PluginInstance::showComponentStateInController()
{
    if (!controllerPtr)
        return;
    auto stream = owned(new Hosting::MemoryStream());
    // Unlike connectAndSync, this goes on quietly when either side refuses.
    if (componentPtr->getState(stream) == kResultOk)
        controllerPtr->setComponentState(streamOf(streamBytes(stream)));
}

// The preset's class ID helps to pick the class, but an explicit choice comes first; if the two
// disagree, loadState throws. The instance shares ownership of the module, so the local pointer
// may go.
std::unique_ptr<PluginInstance> openInstance(const std::string& bundle,
                                             const std::optional<std::string>& classChoice,
                                             const std::optional<PresetContents>& preset,
                                             const std::string& presetName)
{
    auto module = std::make_shared<PluginModule>(bundle);
    const ClassEntry& audioClass =
        module->audioClass(classChoice, preset ? std::optional(preset->classId) : std::nullopt);
    auto instance = std::make_unique<PluginInstance>(module, audioClass);
    if (preset)
        instance->loadState(*preset, presetName);
    return instance;
}

} // namespace ferrovane::host
