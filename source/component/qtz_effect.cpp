#include "component/qtz_effect.h"

#include "class_ids.h"
#include "component/component_state.h"
#include "component/read_parameter_changes.h"
#include "dsp/channel_routes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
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
    const ComponentState saved{static_cast<float>(drive.load()),
                               static_cast<float>(driveGain.load()), storedSwitch(bypass.load()),
                               storedSwitch(hq.load()), storedSwitch(bw.load())};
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
    // A non-finite gain would turn every later block, and the host's mix after
    // it, into NaN, and a huge one into full-scale noise and infinities; such a
    // state is refused like an unreadable one.
    if (!std::isfinite(restored.drive) || !std::isfinite(restored.driveGain) ||
        std::fabs(restored.driveGain) > kLargestStoredDriveGain)
        return kResultFalse;
    drive = static_cast<double>(restored.drive);
    driveGain = static_cast<double>(restored.driveGain);
    bypass = storedSwitchIsOn(restored.bypass);
    hq = storedSwitchIsOn(restored.hq);
    bw = storedSwitchIsOn(restored.bw);
    return kResultOk;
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
    ferrovane::readParameterChanges(data, drive, driveGain, bypass, hq, bw);
    if (data.numInputs <= 0 || data.numOutputs <= 0 || data.inputs == nullptr ||
        data.outputs == nullptr)
        return kResultOk;

    const AudioBusBuffers& in = data.inputs[0];
    AudioBusBuffers& out = data.outputs[0];
    const int32 n = std::max(data.numSamples, 0);
    const int32 inChannels = in.channelBuffers32 != nullptr ? std::max(in.numChannels, 0) : 0;
    const int32 outChannels = out.channelBuffers32 != nullptr ? std::max(out.numChannels, 0) : 0;
    const int32 processed = std::min({inChannels, outChannels, kFilterChannels});
    const auto inputOf = [&](int32 c) -> const float*
    {
        return c < processed ? in.channelBuffers32[c] : nullptr;
    };
    const auto silence = [n](float* output)
    {
        std::fill(output, output + n, 0.0f);
    };

    if (in.silenceFlags != 0)
    {
        out.silenceFlags = in.silenceFlags;
        for (int32 c = 0; c < outChannels; ++c)
        {
            float* output = out.channelBuffers32[c];
            if (output != nullptr && output != inputOf(c))
                silence(output);
        }
        return kResultOk;
    }
    out.silenceFlags = 0;

    const bool bypassed = bypass.load();
    const bool hqOn = hq.load();
    const bool bwOn = bw.load();
    const double gain = driveGain.load();
    ferrovane::RouteChannel routed[kFilterChannels];
    std::size_t routedCount = 0;
    for (int32 c = 0; c < outChannels; ++c)
    {
        float* output = out.channelBuffers32[c];
        const float* input = inputOf(c);
        if (output == nullptr)
            continue;
        if (input == nullptr)
        {
            // The channels before this one are played first, as one by one:
            // this output may be where one of them reads.
            ferrovane::processRoute(hqOn, bwOn, std::span(routed, routedCount), n, gain);
            routedCount = 0;
            silence(output);
        }
        else if (bypassed)
        {
            if (output != input)
                std::memmove(output, input, static_cast<std::size_t>(n) * sizeof(float));
        }
        else
            routed[routedCount++] = {input, output, &channelFilters[c]};
    }
    ferrovane::processRoute(hqOn, bwOn, std::span(routed, routedCount), n, gain);
    return kResultOk;
}

} // namespace Steinberg::Vst
