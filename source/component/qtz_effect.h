// QTZ_Effect: the plug-in's processing component, the VST 3 glue around the
// engine: buses, parameter queues, process data and the saved state.
#pragma once

#include "dsp/clipper_engine.h"
#include "vst/audioeffect.h"

namespace Steinberg::Vst
{

class QTZ_Effect : public AudioEffect
{
public:
    // Channels there are filters for.
    static constexpr int32 kFilterChannels = ferrovane::ClipperEngine::kChannels;

    QTZ_Effect();

    // The factory's create function: a new component with one reference, or
    // null when it cannot be allocated.
    static FUnknown* createInstance(void* context);

    // Writes "[QTZ_Effect] received: " and the text, unchanged, as one line to
    // standard error.
    tresult receiveText(const char8* text) override;

    // Declares "Stereo In", "Stereo Out" and "Midi In".
    tresult PLUGIN_API initialize(FUnknown* context) override;
    // Tells the peer "QTZ_Effect::setActive (true)" or "(false)"; nothing else
    // changes.
    tresult PLUGIN_API setActive(TBool state) override;
    tresult PLUGIN_API setState(IBStream* state) override;
    tresult PLUGIN_API getState(IBStream* state) override;

    // One input and one output bus, both mono or both stereo. Anything else is
    // refused with kResultFalse and leaves stereo buses.
    tresult PLUGIN_API setBusArrangements(SpeakerArrangement* inputs, int32 numIns,
                                          SpeakerArrangement* outputs, int32 numOuts) override;
    // A block length of 0 or less is refused with kResultFalse and changes
    // nothing; the base judges the sample size.
    tresult PLUGIN_API setupProcessing(ProcessSetup& setup) override;
    // Applies the block's parameter changes, then, when there are buses,
    // hands the first input and output bus to the engine. Never allocates,
    // locks or waits.
    tresult PLUGIN_API process(ProcessData& data) override;

private:
    // Both audio lists emptied and one input and one output added again; the
    // event input stays. False when a bus could not be allocated.
    bool rebuildAudioBuses(bool mono);

    // Its values are written by process from parameter changes and by
    // setState, which may come from another thread while blocks play.
    ferrovane::ClipperEngine engine;
};

} // namespace Steinberg::Vst
