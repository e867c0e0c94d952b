// QTZ_Effect: the plug-in's processing component. It keeps the Drive value
// and its gain, the three switches and one pair of oversampling filters per
// channel, and hands each block to the kernel.
#pragma once

#include "component/read_parameter_changes.h"
#include "dsp/drive_gain.h"
#include "dsp/channel_routes.h"
#include "parameter_table.h"
#include "vst/audioeffect.h"

#include <atomic>

namespace Steinberg::Vst
{

class QTZ_Effect : public AudioEffect
{
public:
    // Channels there are filters for.
    static constexpr int32 kFilterChannels = 2;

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
    // Applies the block's parameter changes, then takes one of the routes:
    // no buses, silence, bypass, or the kernel route that HQ and BW choose.
    // Channels that either bus lacks, or that there are no filters for, are
    // left silent. Never allocates, locks or waits.
    tresult PLUGIN_API process(ProcessData& data) override;

private:
    // Both audio lists emptied and one input and one output added again; the
    // event input stays. False when a bus could not be allocated.
    bool rebuildAudioBuses(bool mono);

    // Written by process from parameter changes and by setState, which may
    // come from another thread while blocks are processed. They start at the
    // parameters' defaults, as a block's changes to those values would set them.
    std::atomic<double> drive{ferrovane::kDriveParameter.defaultNormalized};
    std::atomic<double> driveGain{
        ferrovane::driveGainFromDrive(ferrovane::kDriveParameter.defaultNormalized)};
    std::atomic<bool> bypass{ferrovane::switchIsOn(ferrovane::kBypassParameter.defaultNormalized)};
    std::atomic<bool> hq{ferrovane::switchIsOn(ferrovane::kHQParameter.defaultNormalized)};
    std::atomic<bool> bw{ferrovane::switchIsOn(ferrovane::kBWParameter.defaultNormalized)};
    ferrovane::ChannelFilters channelFilters[kFilterChannels];

    static_assert(std::atomic<double>::is_always_lock_free &&
                  std::atomic<bool>::is_always_lock_free);
};

} // namespace Steinberg::Vst
