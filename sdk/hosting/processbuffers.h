// The audio side of one process call: a ProcessData with one input bus and
// one output bus of 32-bit float channels, mono or stereo, with the output
// either in separate buffers or in place on the input buffers.
#pragma once

#include "pluginterfaces/vst/ivstaudioprocessor.h"

#include <vector>

namespace Steinberg::Vst::Hosting
{

enum class BufferLayout
{
    kSeparate, // output channels have buffers of their own
    kInPlace,  // output channel c is input channel c
};

class ProcessBuffers
{
public:
    // numChannels and maxSamples below 0 count as 0. The block length starts
    // at maxSamples; all samples and silence flags start at 0.
    ProcessBuffers(int32 numChannels, int32 maxSamples, BufferLayout layout);

    // The ProcessData points into this object, so it stays where it is.
    ProcessBuffers(const ProcessBuffers&) = delete;
    ProcessBuffers& operator=(const ProcessBuffers&) = delete;

    // kRealtime, kSample32, one input and one output bus; the parameter
    // changes, events and process context are null until the caller sets them.
    ProcessData& data() { return processData; }

    // Sets numSamples; false, and nothing changed, outside 0..maxSamples.
    bool setNumSamples(int32 numSamples);

    // Channel storage of maxSamples floats; null for a channel that does not
    // exist. In place, output(c) == input(c).
    Sample32* input(int32 channel);
    Sample32* output(int32 channel);

    int32 getNumChannels() const { return numChannels; }
    int32 getMaxSamples() const { return maxSamples; }
    BufferLayout getLayout() const { return layout; }

private:
    int32 numChannels;
    int32 maxSamples;
    BufferLayout layout;
    std::vector<Sample32> inputStorage;
    std::vector<Sample32> outputStorage;
    std::vector<Sample32*> inputChannels;
    std::vector<Sample32*> outputChannels;
    AudioBusBuffers inputBus;
    AudioBusBuffers outputBus;
    ProcessData processData;
};

} // namespace Steinberg::Vst::Hosting
