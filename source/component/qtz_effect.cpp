#include "component/qtz_effect.h"

#include "class_ids.h"
#include "component/component_state.h"
#include "component/read_parameter_changes.h"

#include <algorithm>
#include <cstdio>
#include <new>

namespace Steinberg::Vst
{

QTZ_Effect::QTZ_Effect()
{
    setControllerClass(ferrovane::QTZ_ControllerUID);
}

FUnknown* QTZ_Effect::createInstance(void*)
{
    auto* effect = new (std::nothrow) QTZ_Effect;
    if (effect == nullptr)
        return nullptr;
    return static_cast<IAudioProcessor*>(effect);
}

tresult QTZ_Effect::receiveText(const char8* text)
{
    if (text == nullptr)
        return kInvalidArgument;
    std::fprintf(stderr, "[QTZ_Effect] received: %s\n", text);
    return kResultOk;
}

tresult PLUGIN_API QTZ_Effect::initialize(FUnknown* context)
{
    // The base only notices a second initialize when a context was given.
    if (eventInputs.size() != 0)
        return kResultFalse;
    const tresult result = AudioEffect::initialize(context);
    if (result != kResultOk)
        return result;
    if (addAudioInput(u"Stereo In", SpeakerArr::kStereo) == nullptr ||
        addAudioOutput(u"Stereo Out", SpeakerArr::kStereo) == nullptr ||
        addEventInput(u"Midi In", 1) == nullptr)
    {
        // The host releases a component whose initialize failed without calling
        // terminate, so undo it here.
        AudioEffect::terminate();
        return kOutOfMemory;
    }
    return kResultOk;
}

tresult PLUGIN_API QTZ_Effect::setActive(TBool state)
{
    sendTextMessage(state ? "QTZ_Effect::setActive (true)" : "QTZ_Effect::setActive (false)");
    AudioEffect::setActive(state);
    return kResultOk;
}

tresult PLUGIN_API QTZ_Effect::getState(IBStream* state)
{
    if (state == nullptr)
        return kInvalidArgument;
    using namespace ferrovane;
    const EngineValues values = engine.values();
    const ComponentState saved{static_cast<float>(values.drive),
                               static_cast<float>(values.driveGain), storedSwitch(values.bypass),
                               storedSwitch(values.hq), storedSwitch(values.bw)};
    return writeComponentState(*state, saved);
}

tresult PLUGIN_API QTZ_Effect::setState(IBStream* state)
{
    if (state == nullptr)
        return kInvalidArgument;
    using namespace ferrovane;
    ComponentState restored;
    if (readComponentState(*state, restored) != kResultOk)
        return kResultFalse;
    const EngineValues values{restored.drive, restored.driveGain, storedSwitchIsOn(restored.bypass),
                              storedSwitchIsOn(restored.hq), storedSwitchIsOn(restored.bw)};
    return engine.restore(values) ? kResultOk : kResultFalse;
}

bool QTZ_Effect::rebuildAudioBuses(bool mono)
{
    removeAudioBusses();
    if (mono)
        return addAudioInput(u"Mono In", SpeakerArr::kMono) != nullptr &&
               addAudioOutput(u"Mono Out", SpeakerArr::kMono) != nullptr;
    return addAudioInput(u"Stereo In", SpeakerArr::kStereo) != nullptr &&
           addAudioOutput(u"Stereo Out", SpeakerArr::kStereo) != nullptr;
}

tresult PLUGIN_API QTZ_Effect::setBusArrangements(SpeakerArrangement* inputs, int32 numIns,
                                                  SpeakerArrangement* outputs, int32 numOuts)
{
    if (numIns != 1 || numOuts != 1 || inputs == nullptr || outputs == nullptr)
        return kResultFalse;
    const auto* current = dynamic_cast<const AudioBus*>(audioInputs.at(0));
    if (current == nullptr)
        return kResultFalse;

    if (inputs[0] == SpeakerArr::kMono && outputs[0] == SpeakerArr::kMono)
    {
        if (current->getArrangement() == SpeakerArr::kMono)
            return kResultOk;
        return rebuildAudioBuses(true) ? kResultOk : kResultFalse;
    }
    if (current->getArrangement() != SpeakerArr::kStereo && !rebuildAudioBuses(false))
        return kResultFalse;
    return inputs[0] == SpeakerArr::kStereo && outputs[0] == SpeakerArr::kStereo ? kResultOk
                                                                                 : kResultFalse;
}

tresult PLUGIN_API QTZ_Effect::setupProcessing(ProcessSetup& setup)
{
    if (setup.maxSamplesPerBlock <= 0)
        return kResultFalse;
    return AudioEffect::setupProcessing(setup);
}

tresult PLUGIN_API QTZ_Effect::process(ProcessData& data)
{
    ferrovane::readParameterChanges(data, engine);
    if (data.numInputs <= 0 || data.numOutputs <= 0 || data.inputs == nullptr ||
        data.outputs == nullptr)
        return kResultOk;

    const AudioBusBuffers& in = data.inputs[0];
    AudioBusBuffers& out = data.outputs[0];
    ferrovane::EngineBlock block;
    block.inputs = in.channelBuffers32;
    block.inputChannels = in.numChannels;
    block.outputs = out.channelBuffers32;
    block.outputChannels = out.numChannels;
    block.frames = static_cast<uint32>(std::max(data.numSamples, 0));
    block.inputSilence = in.silenceFlags;
    out.silenceFlags = engine.process(block);
    return kResultOk;
}

} // namespace Steinberg::Vst
