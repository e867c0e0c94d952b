#include "reference_render.h"

#include "reference/reference_block.h"
#include "reference/same_bits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>

namespace ferrovane::host::testing
{

AudioBuffer testSignal(std::size_t channels, std::size_t frames, double sampleRate)
{
    AudioBuffer audio;
    audio.sampleRate = sampleRate;
    audio.channels.assign(channels, std::vector<float>(frames));
    for (std::size_t c = 0; c < channels; ++c)
        for (std::size_t i = 0; i < frames; ++i)
        {
            const double t = static_cast<double>(i) / sampleRate;
            const double level = 0.4 + 1.2 * static_cast<double>((i / 2000) % 3) / 2.0;
            const double low =
                std::sin(2.0 * std::numbers::pi * (440.0 + 110.0 * static_cast<double>(c)) * t);
            const double high = std::sin(2.0 * std::numbers::pi * 9100.0 * t);
            audio.channels[c][i] = static_cast<float>(level * (0.7 * low + 0.3 * high));
        }
    return audio;
}

AudioBuffer referenceRender(const AudioBuffer& input, int blockSize, Switches switches,
                            const std::function<double(double)>& gainAt)
{
    AudioBuffer output = input;
    std::vector<reference::ChannelFilters> filters(input.channelCount());
    const std::size_t frames = input.frameCount();
    const auto block = static_cast<std::size_t>(blockSize);
    for (std::size_t start = 0; start < frames; start += block)
    {
        const int n = static_cast<int>(std::min(block, frames - start));
        const double gain = gainAt(static_cast<double>(start) / input.sampleRate);
        if (switches.bypass)
            continue;
        for (std::size_t c = 0; c < input.channelCount(); ++c)
            reference::processChannel(switches.hq, switches.bw, input.channels[c].data() + start,
                                      output.channels[c].data() + start, n, gain, filters[c]);
    }
    return output;
}

void expectSameAudio(const AudioBuffer& actual, const AudioBuffer& expected)
{
    ASSERT_EQ(actual.channelCount(), expected.channelCount());
    EXPECT_EQ(actual.sampleRate, expected.sampleRate);
    for (std::size_t c = 0; c < expected.channelCount(); ++c)
        EXPECT_EQ(reference::firstDifference(std::span<const float>(actual.channels[c]),
                                             std::span<const float>(expected.channels[c])),
                  -1)
            << "channel " << c;
}

} // namespace ferrovane::host::testing
