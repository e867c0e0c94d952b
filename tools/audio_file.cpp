#include "audio_file.h"

#include "pending_file.h"
#include "tool_error.h"

#include <sndfile.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cmath>
#include <memory>

namespace ferrovane::host
{
namespace
{

struct SndfileCloser
{
    void operator()(SNDFILE* file) const { sf_close(file); }
};
using SndfileHandle = std::unique_ptr<SNDFILE, SndfileCloser>;

// Frames moved between the planar buffer and libsndfile's interleaved one at a time.
constexpr sf_count_t kChunkFrames = 8192;

} // namespace

AudioBuffer readAudioFile(const std::string& path)
{
    // libsndfile's own message for a file that cannot be opened is vague.
    if (std::FILE* probe = std::fopen(path.c_str(), "rb"))
        std::fclose(probe);
    else
        throw ToolError("cannot read " + path + ": " + std::strerror(errno));
    SF_INFO info{};
    SndfileHandle file(sf_open(path.c_str(), SFM_READ, &info));
    if (!file)
        throw ToolError("cannot read " + path + ": " + sf_strerror(nullptr));
    if (info.channels < 1 || static_cast<std::size_t>(info.channels) > kMaxFileChannels)
        throw ToolError(path + " has " + std::to_string(info.channels) +
                        " channels; only mono and stereo files can be processed");
    if (info.samplerate <= 0)
        throw ToolError(path + " has no valid sample rate");

    AudioBuffer audio;
    audio.sampleRate = info.samplerate;
    audio.channels.assign(static_cast<std::size_t>(info.channels), {});
    const auto channelCount = static_cast<std::size_t>(info.channels);
    for (auto& channel : audio.channels)
        channel.reserve(static_cast<std::size_t>(std::max<sf_count_t>(info.frames, 0)));
    std::vector<float> interleaved(static_cast<std::size_t>(kChunkFrames) * channelCount);
    for (;;)
    {
        const sf_count_t got = sf_readf_float(file.get(), interleaved.data(), kChunkFrames);
        if (got <= 0)
            break;
        for (std::size_t c = 0; c < channelCount; ++c)
            for (sf_count_t f = 0; f < got; ++f)
                audio.channels[c].push_back(
                    interleaved[static_cast<std::size_t>(f) * channelCount + c]);
    }
    if (sf_error(file.get()) != SF_ERR_NO_ERROR)
        throw ToolError("cannot read " + path + ": " + sf_strerror(file.get()));
    return audio;
}

void writeAudioFile(const std::string& path, const AudioBuffer& audio, SampleFormat format)
{
    const std::size_t channelCount = audio.channelCount();
    if (channelCount < 1 || channelCount > kMaxFileChannels)
        throw ToolError("cannot write " + std::to_string(channelCount) + " channels to " + path);

    SF_INFO info{};
    info.samplerate = static_cast<int>(std::lround(audio.sampleRate));
    info.channels = static_cast<int>(channelCount);
    info.format =
        SF_FORMAT_WAV | (format == SampleFormat::pcm24 ? SF_FORMAT_PCM_24 : SF_FORMAT_FLOAT);

    PendingFile pending(path);
    {
        SndfileHandle file(sf_open(pending.path().c_str(), SFM_WRITE, &info));
        if (!file)
            throw ToolError("cannot write " + path + ": " + sf_strerror(nullptr));
        // Without clipping, libsndfile would wrap samples beyond full scale
        // around when converting to integers.
        sf_command(file.get(), SFC_SET_CLIPPING, nullptr, SF_TRUE);

        std::vector<float> interleaved(static_cast<std::size_t>(kChunkFrames) * channelCount);
        const std::size_t frames = audio.frameCount();
        for (std::size_t start = 0; start < frames; start += kChunkFrames)
        {
            const std::size_t count = std::min<std::size_t>(kChunkFrames, frames - start);
            for (std::size_t f = 0; f < count; ++f)
                for (std::size_t c = 0; c < channelCount; ++c)
                    interleaved[f * channelCount + c] = audio.channels[c][start + f];
            const auto frameCount = static_cast<sf_count_t>(count);
            if (sf_writef_float(file.get(), interleaved.data(), frameCount) != frameCount)
                throw ToolError("cannot write " + path + ": " + sf_strerror(file.get()));
        }
        if (sf_close(file.release()) != 0)
            throw ToolError("cannot write " + path);
    }
    pending.commit();
}

const char* describe(SampleFormat format)
{
    return format == SampleFormat::pcm24 ? "24-bit PCM WAV" : "32-bit float WAV";
}

} // namespace ferrovane::host
