#include "dsp/channel_routes.h"

#include "dsp/hard_clip.h"
#include "dsp/soft_clip.h"
#include "dsp/wavefront_block.h"
#include "dsp/wavefront_dispatch.h"

namespace ferrovane
{

namespace
{

// Curve at the host's rate, rounded to float. Reads sample k before writing
// it, so in place works.
void shapeAtBaseRate(const float* input, float* output, int n, double driveGain)
{
    for (int k = 0; k < n; ++k)
        output[k] = static_cast<float>(softClip(static_cast<double>(input[k]) * driveGain));
}

// One or two channels through one wavefront.
void runTogether(std::span<const RouteChannel> channels, int n, double driveGain, bool clamp)
{
    WavefrontBlock block;
    block.channels = static_cast<int>(channels.size());
    block.clamp = clamp;
    block.n = n;
    block.driveGain = driveGain;
    OversamplingFilter* up[WavefrontBlock::kMaxChannels];
    OversamplingFilter* down[WavefrontBlock::kMaxChannels];
    for (int c = 0; c < block.channels; ++c)
    {
        block.input[c] = channels[c].input;
        block.output[c] = channels[c].output;
        up[c] = &channels[c].filters->up;
        down[c] = &channels[c].filters->down;
    }
    OversamplingFilter::lendStates(block, up, down);
    runWavefront(block);
    OversamplingFilter::endWavefrontBlock(block, up, down);
}

void processOversampled(std::span<const RouteChannel> channels, int n, double driveGain, bool clamp)
{
    if (n <= 0)
        return;
    for (std::size_t first = 0; first < channels.size(); first += 2)
    {
        const std::span<const RouteChannel> rest = channels.subspan(first);
        // A channel that writes where the other one reads must finish before
        // the other one starts, as when channels are processed one by one.
        if (rest.size() >= 2 && rest[0].output != rest[1].input && rest[1].output != rest[0].input)
            runTogether(rest.first(2), n, driveGain, clamp);
        else
        {
            runTogether(rest.first(1), n, driveGain, clamp);
            if (rest.size() >= 2)
                runTogether(rest.subspan(1, 1), n, driveGain, clamp);
        }
    }
}

} // namespace

void processRoute(bool hq, bool bw, std::span<const RouteChannel> channels, int n, double driveGain)
{
    if (hq)
    {
        processOversampled(channels, n, driveGain, bw);
        return;
    }
    for (const RouteChannel& channel : channels)
    {
        shapeAtBaseRate(channel.input, channel.output, n, driveGain);
        if (bw)
            hardClip(channel.output, n);
    }
}

} // namespace ferrovane
