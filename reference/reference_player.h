#pragma once

// The component as its rules describe it, block by block, for tests that
// drive it (or the built bundle, or the command-line host) as a host does:
// each parameter takes the last point of its queue, Drive is held to 0..1
// and a NaN Drive is ignored, switches are on above 0.5, bypass copies, and
// every other block runs the reference route of each channel, whose filters
// carry their state from block to block. Silent blocks are the caller's.

#include "parameter_ids.h"
#include "reference/reference_block.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace ferrovane::reference
{

// A restored state's drive gain counts only up to this magnitude, 24 dB
// above the Drive law's largest (about 1.585); beyond it the state is refused.
inline constexpr float kLargestRestoredGain = 16.0f;

class Player
{
public:
    explicit Player(int channels = 2)
        : filters(static_cast<std::size_t>(channels))
    {
    }

    // The value that counts of one parameter's changes in a block.
    void change(std::uint32_t id, double value)
    {
        using namespace Steinberg::Vst;
        if (id == kDriveId)
        {
            if (std::isnan(value))
                return;
            drive = std::clamp(value, 0.0, 1.0);
            driveGain = reference::driveGain(drive);
        }
        else if (id == kBypassId)
        {
            bypass = value > 0.5;
        }
        else if (id == kHQId)
        {
            hq = value > 0.5;
        }
        else if (id == kBWId)
        {
            bw = value > 0.5;
        }
    }

    // One channel of a block that is not silent; input and output may be the
    // same buffer.
    void play(int channel, const float* input, float* output, int n)
    {
        if (bypass)
            std::copy(input, input + n, output);
        else
            processChannel(hq, bw, input, output, n, driveGain,
                           filters[static_cast<std::size_t>(channel)]);
    }

    // Every channel of a block that is not silent.
    std::vector<std::vector<float>> process(const std::vector<std::vector<float>>& input)
    {
        std::vector<std::vector<float>> output = input;
        for (std::size_t c = 0; c < input.size(); ++c)
            play(static_cast<int>(c), input[c].data(), output[c].data(),
                 static_cast<int>(input[c].size()));
        return output;
    }

    // A fresh component's values.
    double drive = 0.5;
    double driveGain = 1.0;
    bool bypass = false;
    bool hq = false;
    bool bw = false;
    std::vector<ChannelFilters> filters;
};

} // namespace ferrovane::reference
