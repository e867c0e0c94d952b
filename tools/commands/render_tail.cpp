/*
 * Works out how many frames to render past the input, and drops a stream's leading frames before
 * they reach the sink.
 */
#include "commands/render_tail.h"

#include "command_line/command_line.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"

#include <algorithm>
#include <cmath>

namespace ferrovane::host
{

TailLength tailLength(const std::optional<double>& tailSeconds, Steinberg::uint32 reported,
                      double sampleRate)
{
    const auto framesOf = [sampleRate](double seconds)
    {
        return static_cast<std::size_t>(std::llround(seconds * sampleRate));
    };
    if (tailSeconds)
        return {framesOf(*tailSeconds), false, true};
    // Tested before the plain return below, which would pass the endless marker on as a frame
    // count.
    if (reported == Steinberg::Vst::kInfiniteTail)
        return {framesOf(kEndlessTailSeconds), true, false};
    return {reported, false, false};
}

std::string tailText(Steinberg::uint32 reported)
{
    if (reported == Steinberg::Vst::kInfiniteTail)
        return "endless";
    return std::to_string(reported) + (reported == 1 ? " sample" : " samples");
}

AlignedOutput::AlignedOutput(AudioFileSink& sink_, std::size_t channels, std::size_t leaveOut)
    : sink(sink_)
    , shifted(channels)
    , toLeaveOut(leaveOut)
{
}

void AlignedOutput::write(const float* const* block, std::size_t frames)
{
    // The count left to drop carries over between calls. With 100 to drop and blocks of 64, the
    // first block goes whole, the second loses 36 and passes on 28, and later ones pass unshifted.
    const std::size_t skip = std::min(frames, toLeaveOut);
    toLeaveOut -= skip;
    if (skip == frames)
        return;
    for (std::size_t c = 0; c < shifted.size(); ++c)
        shifted[c] = block[c] + skip;
    sink.write(shifted.data(), frames - skip);
}

} // namespace ferrovane::host
