#pragma once

#include <cstdint>
#include <optional>

namespace ferrovane::host
{

// Whether a 32-bit data size is one that streaming writers use for "not
// known yet": 0 (filled in at the end, which a pipe never allows),
// 0x7FFFF000 (sox), 0x7FFFFFFF and 0xFFFFFFFF (ffmpeg), each also rounded
// down to whole blocks of `blockAlign` bytes.
bool isPlaceholderDataSize(std::uint32_t size, std::uint32_t blockAlign);

// The size of a WAV's audio as its header gives it: the data chunk's `size`,
// or in an RF64 the ds64 chunk's `largeSize` where there is one (as
// libsndfile takes it); none where that is a placeholder (in ds64: 0 or all
// ones), which leaves the size open.
std::optional<std::uint64_t> waveDataSize(std::uint32_t size,
                                          std::optional<std::uint64_t> largeSize, bool rf64,
                                          std::uint32_t blockAlign);

// Whether a WAV file's data size of 0 is the size itself: a writer that
// finished also gave the RIFF chunk's size, and that then spans the file's
// `fileLength` bytes (a streaming writer leaves both open).
bool isFinishedEmptyWave(std::uint32_t dataSize, std::uint64_t riffSize, std::uint64_t fileLength);

} // namespace ferrovane::host
