#pragma once

// The component's process call as its rules describe it, on a host's block:
// the last point of each queue, in queue order, goes to the player; then,
// with both buses there, the first input and output bus only: a silent input
// copies its flags and leaves zeros in every output that is not its channel's
// input; otherwise the output flags are cleared and the output channels are
// played one after the other, each from its input (a channel that either bus
// lacks, or that there are no filters for, has none and gets zeros; one
// without a buffer is left alone). Fields the rules leave alone stay as they are.

#include "reference/reference_player.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstparameterchanges.h"

#include <algorithm>

namespace ferrovane::reference
{

inline void applyChanges(Player& player, Steinberg::Vst::IParameterChanges* changes)
{
    using namespace Steinberg;
    if (changes == nullptr)
        return;
    for (int32 index = 0; index < changes->getParameterCount(); ++index)
    {
        Vst::IParamValueQueue* queue = changes->getParameterData(index);
        if (queue == nullptr || queue->getPointCount() <= 0)
            continue;
        int32 offset = 0;
        Vst::ParamValue value = 0.0;
        if (queue->getPoint(queue->getPointCount() - 1, offset, value) == kResultOk)
            player.change(queue->getParameterId(), value);
    }
}

inline void process(Player& player, Steinberg::Vst::ProcessData& data)
{
    using namespace Steinberg;
    applyChanges(player, data.inputParameterChanges);
    if (data.numInputs <= 0 || data.numOutputs <= 0 || data.inputs == nullptr ||
        data.outputs == nullptr)
        return;
    const Vst::AudioBusBuffers& in = data.inputs[0];
    Vst::AudioBusBuffers& out = data.outputs[0];
    const int n = std::max(data.numSamples, 0);
    const int32 inChannels = in.channelBuffers32 == nullptr ? 0 : in.numChannels;
    const int32 outChannels = out.channelBuffers32 == nullptr ? 0 : out.numChannels;
    const int32 played =
        std::min({inChannels, outChannels, static_cast<int32>(player.filters.size())});
    const auto inputOf = [&](int32 c) -> const float*
    {
        return c < played ? in.channelBuffers32[c] : nullptr;
    };

    const bool silent = in.silenceFlags != 0;
    out.silenceFlags = in.silenceFlags;
    for (int32 c = 0; c < outChannels; ++c)
    {
        float* output = out.channelBuffers32[c];
        const float* input = inputOf(c);
        if (output == nullptr || (silent && output == input))
            continue;
        if (silent || input == nullptr)
            std::fill(output, output + n, 0.0f);
        else
            player.play(c, input, output, n);
    }
}

} // namespace ferrovane::reference
