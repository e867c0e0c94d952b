// The base of an audio effect: a component that is also an IAudioProcessor,
// with the processing set-up the host last agreed to.
#pragma once

#include "vst/component.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"

namespace Steinberg::Vst
{

class AudioEffect : public Component, public IAudioProcessor
{
public:
    AudioEffect() = default;

    // The arrangement of each existing audio bus is set from the host's
    // request, as far as the request reaches. kInvalidArgument for negative
    // counts or a missing array; kResultFalse when more buses are asked for
    // than there are.
    tresult PLUGIN_API setBusArrangements(SpeakerArrangement* inputs, int32 numIns,
                                          SpeakerArrangement* outputs, int32 numOuts) override;
    // kResultFalse when there is no such audio bus.
    tresult PLUGIN_API getBusArrangement(BusDirection dir, int32 index,
                                         SpeakerArrangement& arr) override;
    // 32-bit float samples only.
    tresult PLUGIN_API canProcessSampleSize(int32 symbolicSampleSize) override;
    uint32 PLUGIN_API getLatencySamples() override;
    // Keeps a copy of setup; a sample size that canProcessSampleSize refuses
    // gives kResultFalse and keeps the previous set-up.
    tresult PLUGIN_API setupProcessing(ProcessSetup& setup) override;
    tresult PLUGIN_API setProcessing(TBool state) override;
    tresult PLUGIN_API process(ProcessData& data) override;
    uint32 PLUGIN_API getTailSamples() override;

    DEFINE_INTERFACES
    DEF_INTERFACE(IAudioProcessor)
    END_DEFINE_INTERFACES(Component)
    REFCOUNT_METHODS(Component)

protected:
    ProcessSetup processSetup{kRealtime, kSample32, 1024, 44100.0};
};

} // namespace Steinberg::Vst
