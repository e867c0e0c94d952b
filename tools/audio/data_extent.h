#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ferrovane::host
{

// Where a file's audio data starts and how many bytes of it its header
// promises, read from the header itself: what a file cut short still
// claims, whatever the reader makes of it.
struct DataExtent
{
    std::uint64_t offset;
    std::uint64_t promised;
};

// For WAV (and RIFX), RF64, Wave64, AIFF, AIFF-C, CAF and AU files that name the
// size of their audio; empty for other types, for a size left open (as a
// stream writes it) and for a header that cannot be followed. Reads with
// pread(), so the descriptor's position does not move.
std::optional<DataExtent> readDataExtent(int fd);
// The same from the first bytes of a file (a stream's, say): empty when they
// end before the size does.
std::optional<DataExtent> readDataExtent(std::string_view header);

// Bytes to be read in place of the `replaced` bytes of a file's own at `at`.
struct HeaderMend
{
    std::uint64_t at;
    std::uint64_t replaced;
    std::string bytes;
};
// For a CAF file cut inside its audio, which libsndfile refuses (its data
// chunk runs past the end): the data chunk's size made what the file still
// holds. Empty for other files and for whole ones.
std::optional<HeaderMend> mendCutCaf(int fd);

} // namespace ferrovane::host
