#pragma once

#include <cstdint>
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

// Whether a 32-bit data size is one that streaming writers use for "not
// known yet": 0 (filled in at the end, which a pipe never allows),
// 0x7FFFF000 (sox), 0x7FFFFFFF and 0xFFFFFFFF (ffmpeg), each also rounded
// down to whole blocks of `blockAlign` bytes.
bool isPlaceholderDataSize(std::uint32_t size, std::uint32_t blockAlign);

} // namespace ferrovane::host
