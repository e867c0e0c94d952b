#pragma once

#include "audio/audio_sink.h"

#include "pluginterfaces/base/ftypes.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace ferrovane::host
{

// The tail that render processes after its input (beside the plug-in's
// latency): what the plug-in reports, or what --tail sets; a tail that the
// plug-in reports as endless is cut at kEndlessTailSeconds.
struct TailLength
{
    std::size_t frames;
    bool endless; // reported as endless, and cut
    bool set;     // by --tail
};
TailLength tailLength(const std::optional<double>& tailSeconds, Steinberg::uint32 reported,
                      double sampleRate);

// "480 samples", "endless"; for info.
std::string tailText(Steinberg::uint32 reported);

// Writes blocks into a sink, leaving out the first frames: a plug-in's
// latency, so that the output lines up with the input.
class AlignedOutput
{
public:
    AlignedOutput(AudioFileSink& sink, std::size_t channels, std::size_t leaveOut);

    void write(const float* const* block, std::size_t frames);

private:
    AudioFileSink& sink;
    std::vector<const float*> shifted;
    std::size_t toLeaveOut;
};

} // namespace ferrovane::host
