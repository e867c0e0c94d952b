#pragma once

#include <sndfile.h>

#include <cstdint>
#include <string>

namespace ferrovane::host
{

// A file as libsndfile reads it through its virtual I/O, with `bytes` shown
// in place of the `replaced` bytes of the file's own at `at`: a header
// mended without writing to the file, which may also change its length. The
// descriptor stays the caller's (read with pread(), its position unused),
// and this must outlive the SNDFILE opened on it.
struct PatchedFile
{
    int fd;
    std::uint64_t at;
    std::uint64_t replaced;
    std::string bytes;
    // Where libsndfile reads next, in the file as it is shown.
    std::uint64_t position{0};
};

// Opens `patched` (whose address is kept) for reading from its start;
// nullptr on failure, as sf_open_fd.
SNDFILE* openPatchedFile(PatchedFile& patched, SF_INFO& info);

} // namespace ferrovane::host
