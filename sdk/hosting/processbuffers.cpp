#include "hosting/processbuffers.h"

#include <algorithm>
#include <cstddef>

namespace Steinberg::Vst::Hosting
{

ProcessBuffers::ProcessBuffers(int32 numChannels, int32 maxSamples, BufferLayout layout)
    : numChannels(std::max<int32>(numChannels, 0))
    , maxSamples(std::max<int32>(maxSamples, 0))
    , layout(layout)
{
    const auto size =
        static_cast<std::size_t>(this->numChannels) * static_cast<std::size_t>(this->maxSamples);
    inputStorage.assign(size, 0.0f);
    if (layout == BufferLayout::kSeparate)
        outputStorage.assign(size, 0.0f);
    for (int32 c = 0; c < this->numChannels; ++c)
    {
        const auto offset =
            static_cast<std::size_t>(c) * static_cast<std::size_t>(this->maxSamples);
        inputChannels.push_back(inputStorage.data() + offset);
        outputChannels.push_back(layout == BufferLayout::kInPlace ? inputChannels.back()
                                                                  : outputStorage.data() + offset);
    }

    inputBus.numChannels = this->numChannels;
    inputBus.channelBuffers32 = inputChannels.data();
    outputBus.numChannels = this->numChannels;
    outputBus.channelBuffers32 = outputChannels.data();

    processData.processMode = kRealtime;
    processData.symbolicSampleSize = kSample32;
    processData.numSamples = this->maxSamples;
    processData.numInputs = 1;
    processData.numOutputs = 1;
    processData.inputs = &inputBus;
    processData.outputs = &outputBus;
}

bool ProcessBuffers::setNumSamples(int32 numSamples)
{
    if (numSamples < 0 || numSamples > maxSamples)
        return false;
    processData.numSamples = numSamples;
    return true;
}

Sample32* ProcessBuffers::input(int32 channel)
{
    return channel >= 0 && channel < numChannels ? inputChannels[static_cast<std::size_t>(channel)]
                                                 : nullptr;
}

Sample32* ProcessBuffers::output(int32 channel)
{
    return channel >= 0 && channel < numChannels ? outputChannels[static_cast<std::size_t>(channel)]
                                                 : nullptr;
}

} // namespace Steinberg::Vst::Hosting
