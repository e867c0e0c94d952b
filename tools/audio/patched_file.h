#pragma once

#include <sndfile.h>

#include <cstdint>
#include <string>

namespace ferrovane::host
{

// A file as libsndfile reads it through its virtual I/O, with a few bytes
// shown in place of the file's own: a header mended without writing to the
// file. The descriptor stays the caller's, and this must outlive the
// SNDFILE opened on it.
struct PatchedFile
{
    int fd;
    std::uint64_t at;
    std::string bytes;
};

// Opens `patched` (whose address is kept) for reading; nullptr on failure,
// as sf_open_fd.
SNDFILE* openPatchedFile(PatchedFile& patched, SF_INFO& info);

} // namespace ferrovane::host
