#pragma once

// What the plug-in should give, worked out with the kernel's reference, and
// the bit-for-bit comparison of audio files' contents.

#include "audio/audio_buffer.h"

#include <functional>

namespace ferrovane::host::testing
{

struct Switches
{
    bool hq;
    bool bw;
    bool bypass;
};

// A test file's content: the reference test signal, one seed per channel.
AudioBuffer testSignal(std::size_t channels, std::size_t frames, double sampleRate);

// The plug-in as the reference describes it, in blocks of blockSize, with
// the drive gain of each block taken at its first sample.
AudioBuffer referenceRender(const AudioBuffer& input, int blockSize, Switches switches,
                            const std::function<double(double)>& gainAt);

void expectSameAudio(const AudioBuffer& actual, const AudioBuffer& expected);

} // namespace ferrovane::host::testing
