/*
 * Copies whole audio files between disk and an AudioBuffer by driving the streaming source and
 * sink. Reading appends fixed-size chunks until the source runs dry; writing hands over all frames
 * in one block.
 */
#include "audio/audio_file.h"

#include "audio/audio_sink.h"
#include "audio/audio_source.h"

namespace ferrovane::host
{
namespace
{

constexpr std::size_t kChunkFrames = 8192;

} // namespace

AudioBuffer readAudioFile(const std::string& path)
{
    AudioFileSource source(path);
    AudioBuffer audio;
    audio.sampleRate = source.sampleRate();
    audio.channels.assign(source.channelCount(), {});
    std::vector<std::vector<float>> chunk(source.channelCount(), std::vector<float>(kChunkFrames));
    std::vector<float*> pointers;
    for (auto& channel : chunk)
        pointers.push_back(channel.data());
    // A read of 0 ends the loop, and only the first `got` samples of each chunk are fresh: 20000
    // frames arrive as 8192, 8192 and 3616.
    while (const std::size_t got = source.read(pointers.data(), kChunkFrames))
        for (std::size_t c = 0; c < chunk.size(); ++c)
            audio.channels[c].insert(audio.channels[c].end(), chunk[c].begin(),
                                     chunk[c].begin() + static_cast<std::ptrdiff_t>(got));
    return audio;
}

void writeAudioFile(const std::string& path, const AudioBuffer& audio, SampleFormat format)
{
    // Exactly the samples given, rounded: fixtures carry no dither noise.
    AudioFileSink sink(path, outputFileType(path, std::nullopt, format), format, audio.sampleRate,
                       audio.channelCount(), audio.frameCount(), Dither::none);
    std::vector<const float*> pointers;
    for (const auto& channel : audio.channels)
        pointers.push_back(channel.data());
    sink.write(pointers.data(), audio.frameCount());
    // Needed for a named file to appear: the sink's destructor closes without renaming.
    sink.finish();
}

} // namespace ferrovane::host
