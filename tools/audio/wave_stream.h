#pragma once

#include "audio/data_extent.h"

#include <optional>
#include <string>

namespace ferrovane::host
{

// A WAV (RIFF, RIFX or RF64) header read from the front of a stream and
// written anew for libsndfile, which trusts a stream's chunk sizes and
// buffers what they claim: the new header holds the format chunk and the
// data chunk's size only, every other chunk before the audio having been
// read past here in bounded memory. A data size that streaming writers put
// in place of the length they do not know yet becomes an open size
// (all ones): such a stream is read to its end.
//
// Reads from `fd` up to the first byte of the audio and no further. Throws
// ToolError (with the reason only) for a header that cannot be followed.
std::string readWaveStreamHeader(int fd);

// For a WAV file (RIFF, RIFX or RF64) whose data size is a placeholder
// (see waveDataSize), which libsndfile would take for a length: the
// header that readWaveStreamHeader() makes, with the data size made the
// whole frames that the file holds, in place of the file's own up to its
// audio. Empty for other files, and for a header that cannot be followed
// (libsndfile then says why). The descriptor's position stays at the start.
std::optional<HeaderMend> mendPlaceholderWave(int fd);

} // namespace ferrovane::host
