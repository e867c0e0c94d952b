#pragma once

#include "audio_buffer.h"

#include <string>

namespace ferrovane::host
{

// The plug-ins this tool hosts take mono or stereo buses only.
constexpr std::size_t kMaxFileChannels = 2;

enum class SampleFormat
{
    float32, // 32-bit float WAV: the plug-in's output exactly as it left the plug-in
    pcm24,   // 24-bit PCM WAV, values beyond full scale clipped
};

// Reads any file libsndfile understands; throws ToolError for a missing or
// unreadable file or one with more than kMaxFileChannels channels.
AudioBuffer readAudioFile(const std::string& path);

// Writes a WAV file through a temporary file, so that a failure leaves
// nothing under the final name.
void writeAudioFile(const std::string& path, const AudioBuffer& audio, SampleFormat format);

const char* describe(SampleFormat format);

} // namespace ferrovane::host
