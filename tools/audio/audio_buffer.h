#pragma once

#include "audio/default_sample_rate.h"

#include <cstddef>
#include <vector>

namespace ferrovane::host
{

// Audio held channel by channel (planar), as the plug-in's buses take it.
struct AudioBuffer
{
    double sampleRate{kDefaultSampleRate};
    std::vector<std::vector<float>> channels;

    std::size_t channelCount() const { return channels.size(); }
    std::size_t frameCount() const { return channels.empty() ? 0 : channels.front().size(); }
    double seconds() const { return static_cast<double>(frameCount()) / sampleRate; }
};

} // namespace ferrovane::host
