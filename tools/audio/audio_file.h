#pragma once

#include "audio/audio_buffer.h"
#include "audio/file_formats.h"

#include <string>

namespace ferrovane::host
{

// Whole files in memory, for short audio: the tests' fixtures and results.
// Commands stream through AudioFileSource and AudioFileSink instead.
AudioBuffer readAudioFile(const std::string& path);
// The file type by the extension, through a temporary file.
void writeAudioFile(const std::string& path, const AudioBuffer& audio, SampleFormat format);

} // namespace ferrovane::host
