#include "reference_render.h"

#include "reference/reference_player.h"
#include "reference/same_bits.h"
#include "reference/test_signal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <span>

namespace ferrovane::host::testing
{

AudioBuffer testSignal(std::size_t channels, std::size_t frames, double sampleRate)
{
    AudioBuffer audio;
    audio.sampleRate = sampleRate;
    for (std::size_t c = 0; c < channels; ++c)
        audio.channels.push_back(
            reference::testSignal(static_cast<std::uint32_t>(c), 0, static_cast<int>(frames)));
    return audio;
}

AudioBuffer referenceRender(const AudioBuffer& input, int blockSize, Switches switches,
                            const std::function<double(double)>& gainAt)
{
    AudioBuffer output = input;
    reference::Player player(static_cast<int>(input.channelCount()));
    player.hq = switches.hq;
    player.bw = switches.bw;
    player.bypass = switches.bypass;
    const std::size_t frames = input.frameCount();
    const auto block = static_cast<std::size_t>(blockSize);
    for (std::size_t start = 0; start < frames; start += block)
    {
        const int n = static_cast<int>(std::min(block, frames - start));
        player.driveGain = gainAt(static_cast<double>(start) / input.sampleRate);
        for (std::size_t c = 0; c < input.channelCount(); ++c)
            player.play(static_cast<int>(c), input.channels[c].data() + start,
                        output.channels[c].data() + start, n);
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
