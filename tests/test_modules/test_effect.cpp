/*
 * Gives the test modules a common effect base and the means to publish their classes. A module's
 * GetPluginFactory describes its effects with effectClass and hands the entries, with their create
 * functions, to moduleFactory. The factory then creates the effects, whose process checks each
 * block before processChannel sees it.
 */
#include "test_effect.h"

#include "base/smartpointer.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/vstspeaker.h"

#include <new>

namespace test_modules
{

using namespace Steinberg;
using namespace Steinberg::Vst;

tresult PLUGIN_API TestEffect::initialize(FUnknown* context)
{
    const tresult result = AudioEffect::initialize(context);
    if (result != kResultOk)
        return result;
    if (addAudioInput(u"In", SpeakerArr::kStereo) == nullptr ||
        addAudioOutput(u"Out", SpeakerArr::kStereo) == nullptr)
        return kOutOfMemory;
    return kResultOk;
}

tresult PLUGIN_API TestEffect::process(ProcessData& data)
{
    // Comes before the buffer checks because a host may send a block without samples, and without
    // buffers, just to deliver parameter changes.
    if (data.numSamples == 0)
        return kResultOk;
    if (data.numInputs < 1 || data.numOutputs < 1 || data.inputs == nullptr ||
        data.outputs == nullptr)
        return kInvalidArgument;
    const AudioBusBuffers& in = data.inputs[0];
    AudioBusBuffers& out = data.outputs[0];
    // The loop indexes both buses by the input's channel count, so the counts must match.
    if (in.numChannels != out.numChannels || in.channelBuffers32 == nullptr ||
        out.channelBuffers32 == nullptr)
        return kInvalidArgument;
    for (int32 channel = 0; channel < in.numChannels; ++channel)
        processChannel(channel, in.channelBuffers32[channel], out.channelBuffers32[channel],
                       data.numSamples);
    return kResultOk;
}

PClassInfo2 effectClass(const FUID& id, const char* name)
{
    return PClassInfo2(id, PClassInfo::kManyInstances, kVstAudioEffectClass, name, kDistributable,
                       "Fx", "Host Test Modules", "1.0.0", kVstVersionString);
}

IPluginFactory*
moduleFactory(std::initializer_list<std::pair<const PClassInfo2*, FactoryCreateFunc>> classes)
{
    // While a factory lives, `classes` is ignored and the caller gets a reference of its own to
    // release.
    if (gPluginFactory != nullptr)
    {
        gPluginFactory->addRef();
        return gPluginFactory;
    }
    IPtr<CPluginFactory> factory = owned(new (std::nothrow) CPluginFactory(
        PFactoryInfo("Host Test Modules", "", "", PFactoryInfo::kUnicode)));
    if (!factory)
        return nullptr;
    // On failure the smart pointer frees the partly filled factory, and the global has not been
    // set yet.
    for (const auto& [info, create] : classes)
        if (!factory->registerClass(info, create))
            return nullptr;
    // take() hands the creation reference to the caller; the global holds none, so the caller's
    // last release can destroy the factory.
    gPluginFactory = factory.take();
    return gPluginFactory;
}

} // namespace test_modules

// Nothing to set up or tear down.
extern "C"
{
    SMTG_EXPORT_SYMBOL bool ModuleEntry(void*)
    {
        return true;
    }

    SMTG_EXPORT_SYMBOL bool ModuleExit()
    {
        return true;
    }
}
