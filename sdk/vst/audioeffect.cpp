#include "vst/audioeffect.h"

namespace Steinberg::Vst
{

namespace
{

void applyArrangements(BusList& list, const SpeakerArrangement* arrangements, int32 count)
{
    for (int32 index = 0; index < count; ++index)
    {
        if (auto* bus = dynamic_cast<AudioBus*>(list.at(index)))
            bus->setArrangement(arrangements[index]);
    }
}

} // namespace

tresult PLUGIN_API AudioEffect::setBusArrangements(SpeakerArrangement* inputs, int32 numIns,
                                                   SpeakerArrangement* outputs, int32 numOuts)
{
    if (numIns < 0 || numOuts < 0 || (numIns > 0 && inputs == nullptr) ||
        (numOuts > 0 && outputs == nullptr))
        return kInvalidArgument;
    if (numIns > audioInputs.size() || numOuts > audioOutputs.size())
        return kResultFalse;
    applyArrangements(audioInputs, inputs, numIns);
    applyArrangements(audioOutputs, outputs, numOuts);
    return kResultOk;
}

tresult PLUGIN_API AudioEffect::getBusArrangement(BusDirection dir, int32 index,
                                                  SpeakerArrangement& arr)
{
    BusList* list = getBusList(kAudio, dir);
    const auto* bus = list != nullptr ? dynamic_cast<const AudioBus*>(list->at(index)) : nullptr;
    if (bus == nullptr)
        return kResultFalse;
    arr = bus->getArrangement();
    return kResultOk;
}

tresult PLUGIN_API AudioEffect::canProcessSampleSize(int32 symbolicSampleSize)
{
    return symbolicSampleSize == kSample32 ? kResultTrue : kResultFalse;
}

uint32 PLUGIN_API AudioEffect::getLatencySamples()
{
    return 0;
}

tresult PLUGIN_API AudioEffect::setupProcessing(ProcessSetup& setup)
{
    if (canProcessSampleSize(setup.symbolicSampleSize) != kResultTrue)
        return kResultFalse;
    processSetup = setup;
    return kResultOk;
}

tresult PLUGIN_API AudioEffect::setProcessing(TBool)
{
    return kNotImplemented;
}

tresult PLUGIN_API AudioEffect::process(ProcessData&)
{
    return kNotImplemented;
}

uint32 PLUGIN_API AudioEffect::getTailSamples()
{
    return 0;
}

} // namespace Steinberg::Vst
