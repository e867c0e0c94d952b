#include "dsp/clipper_engine.h"

#include "drive_text_scale.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace ferrovane
{

namespace vst = Steinberg::Vst;

void ClipperEngine::setNormalized(std::uint32_t id, double normalized)
{
    if (id == vst::kDriveId)
    {
        if (std::isnan(normalized))
            return;
        normalized = std::clamp(normalized, 0.0, 1.0);
        drive = normalized;
        driveGain = driveGainFromDrive(normalized);
    }
    else if (id == vst::kBypassId)
        bypass = switchIsOn(normalized);
    else if (id == vst::kHQId)
        hq = switchIsOn(normalized);
    else if (id == vst::kBWId)
        bw = switchIsOn(normalized);
}

void ClipperEngine::setPlain(std::uint32_t id, double plain)
{
    setNormalized(id, id == vst::kDriveId ? normalizedFromDriveText(plain) : plain);
}

double ClipperEngine::normalized(std::uint32_t id) const
{
    if (id == vst::kDriveId)
        return drive.load();
    if (id == vst::kBypassId)
        return bypass.load() ? 1.0 : 0.0;
    if (id == vst::kHQId)
        return hq.load() ? 1.0 : 0.0;
    if (id == vst::kBWId)
        return bw.load() ? 1.0 : 0.0;
    return 0.0;
}

EngineValues ClipperEngine::values() const
{
    return {drive.load(), driveGain.load(), bypass.load(), hq.load(), bw.load()};
}

bool ClipperEngine::restore(const EngineValues& values)
{
    if (!std::isfinite(values.drive) || !std::isfinite(values.driveGain) ||
        std::fabs(values.driveGain) > kLargestStoredDriveGain)
        return false;
    drive = values.drive;
    driveGain = values.driveGain;
    bypass = values.bypass;
    hq = values.hq;
    bw = values.bw;
    return true;
}

std::uint64_t ClipperEngine::process(const EngineBlock& block)
{
    // The kernel counts samples in int; the routes give the same bits in
    // pieces as in one.
    constexpr std::uint32_t kLongest = std::numeric_limits<int>::max();
    std::uint32_t offset = block.offset;
    std::uint32_t left = block.frames;
    do
    {
        const std::uint32_t n = std::min(left, kLongest);
        processFrames(block, offset, static_cast<int>(n));
        offset += n;
        left -= n;
    } while (left > 0);
    return block.inputSilence;
}

void ClipperEngine::reset()
{
    for (ChannelFilters& channel : filters)
        channel = ChannelFilters{};
}

namespace
{

// The channels of one stretch of a block: pointers from the stretch's first
// frame on, inputs only where the output has one and there are filters.
class BlockChannels
{
public:
    BlockChannels(const EngineBlock& block, std::uint32_t offset)
        : block(block)
        , offset(offset)
        , outputs(block.outputs != nullptr ? std::max(block.outputChannels, 0) : 0)
        , played(std::min({block.inputs != nullptr ? std::max(block.inputChannels, 0) : 0, outputs,
                           ClipperEngine::kChannels}))
    {
    }

    int outputCount() const { return outputs; }
    const float* input(int c) const
    {
        const float* input = c < played ? block.inputs[c] : nullptr;
        return input != nullptr ? input + offset : nullptr;
    }
    float* output(int c) const
    {
        float* output = block.outputs[c];
        return output != nullptr ? output + offset : nullptr;
    }

private:
    const EngineBlock& block;
    std::uint32_t offset;
    int outputs;
    int played;
};

void silence(float* output, int n)
{
    std::fill(output, output + n, 0.0f);
}

} // namespace

void ClipperEngine::processFrames(const EngineBlock& block, std::uint32_t offset, int n)
{
    const BlockChannels channels(block, offset);
    if (block.inputSilence != 0)
    {
        for (int c = 0; c < channels.outputCount(); ++c)
        {
            float* output = channels.output(c);
            if (output != nullptr && output != channels.input(c))
                silence(output, n);
        }
        return;
    }

    const bool bypassed = bypass.load();
    const bool hqOn = hq.load();
    const bool bwOn = bw.load();
    const double gain = driveGain.load();
    RouteChannel routed[kChannels];
    std::size_t routedCount = 0;
    for (int c = 0; c < channels.outputCount(); ++c)
    {
        float* output = channels.output(c);
        const float* input = channels.input(c);
        if (output == nullptr)
            continue;
        if (input == nullptr)
        {
            // The channels before this one are played first, as one by one:
            // this output may be where one of them reads.
            processRoute(hqOn, bwOn, std::span(routed, routedCount), n, gain);
            routedCount = 0;
            silence(output, n);
        }
        else if (bypassed)
        {
            if (output != input)
                std::memmove(output, input, static_cast<std::size_t>(n) * sizeof(float));
        }
        else
            routed[routedCount++] = {input, output, &filters[c]};
    }
    processRoute(hqOn, bwOn, std::span(routed, routedCount), n, gain);
}

} // namespace ferrovane
