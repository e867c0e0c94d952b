#include "audio/patched_file.h"

#include <algorithm>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace ferrovane::host
{
namespace
{

PatchedFile& patchedFile(void* user)
{
    return *static_cast<PatchedFile*>(user);
}

sf_count_t length(void* user)
{
    struct stat status
    {
    };
    return ::fstat(patchedFile(user).fd, &status) == 0 ? status.st_size : -1;
}

sf_count_t seek(sf_count_t offset, int whence, void* user)
{
    return ::lseek(patchedFile(user).fd, offset, whence);
}

sf_count_t tell(void* user)
{
    return ::lseek(patchedFile(user).fd, 0, SEEK_CUR);
}

sf_count_t read(void* into, sf_count_t count, void* user)
{
    const PatchedFile& file = patchedFile(user);
    const off_t start = ::lseek(file.fd, 0, SEEK_CUR);
    const ssize_t got = ::read(file.fd, into, static_cast<std::size_t>(count));
    if (start < 0 || got <= 0)
        return 0;
    // The part of the patch that falls into what was read.
    const auto from = std::max<std::uint64_t>(static_cast<std::uint64_t>(start), file.at);
    const auto to = std::min<std::uint64_t>(static_cast<std::uint64_t>(start) + got,
                                            file.at + file.bytes.size());
    if (from < to)
        std::memcpy(static_cast<char*>(into) + (from - static_cast<std::uint64_t>(start)),
                    file.bytes.data() + (from - file.at), to - from);
    return got;
}

sf_count_t write(const void*, sf_count_t, void*)
{
    return 0;
}

} // namespace

SNDFILE* openPatchedFile(PatchedFile& patched, SF_INFO& info)
{
    static SF_VIRTUAL_IO io{length, seek, read, write, tell};
    return sf_open_virtual(&io, SFM_READ, &info, &patched);
}

} // namespace ferrovane::host
