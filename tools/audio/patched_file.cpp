/*
 * Shows libsndfile a file with one range of bytes swapped for others, through virtual I/O
 * callbacks. openPatchedFile() passes the PatchedFile as the user pointer, and each callback that
 * needs it casts it back. Positions count bytes of the file as shown; read() alone translates them
 * to offsets in the real file.
 */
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
    const PatchedFile& file = patchedFile(user);
    struct stat status
    {
    };
    if (::fstat(file.fd, &status) != 0)
        return -1;
    const auto size = static_cast<std::uint64_t>(status.st_size);
    if (size < file.at + file.replaced)
        return static_cast<sf_count_t>(std::min(size, file.at));
    // The check above keeps this subtraction from wrapping. In a 100-byte file, 12 bytes shown for
    // 8 give a length of 104.
    return static_cast<sf_count_t>(size - file.replaced + file.bytes.size());
}

sf_count_t seek(sf_count_t offset, int whence, void* user)
{
    PatchedFile& file = patchedFile(user);
    const sf_count_t from = whence == SEEK_SET   ? 0
                            : whence == SEEK_CUR ? static_cast<sf_count_t>(file.position)
                                                 : length(user);
    // Also catches a failed length(), which arrives here as -1. Seeking past the end is allowed; a
    // later read there returns 0.
    if (from < 0 || offset < -from)
        return -1;
    file.position = static_cast<std::uint64_t>(from + offset);
    return static_cast<sf_count_t>(file.position);
}

sf_count_t tell(void* user)
{
    return static_cast<sf_count_t>(patchedFile(user).position);
}

// Reads from the file's own bytes at `offset`: what it holds, short at its end.
std::size_t readOwn(const PatchedFile& file, char* into, std::size_t count, std::uint64_t offset)
{
    std::size_t done = 0;
    while (done < count)
    {
        const ssize_t got =
            ::pread(file.fd, into + done, count - done, static_cast<off_t>(offset + done));
        // pread() may return less than asked, hence the loop; end of file or an error ends it with
        // what was read so far.
        if (got <= 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}

sf_count_t read(void* into, sf_count_t count, void* user)
{
    PatchedFile& file = patchedFile(user);
    auto* bytes = static_cast<char*>(into);
    const std::uint64_t patchEnd = file.at + file.bytes.size();
    std::size_t done = 0;
    const auto wanted = static_cast<std::size_t>(std::max<sf_count_t>(count, 0));
    // Each pass stays within one zone (before, inside or after the patch), so a read across both
    // borders needs several passes.
    while (done < wanted)
    {
        const std::uint64_t at = file.position;
        std::size_t got = 0;
        if (at < file.at)
            got = readOwn(
                file, bytes + done,
                static_cast<std::size_t>(std::min<std::uint64_t>(wanted - done, file.at - at)), at);
        else if (at < patchEnd)
        {
            got = static_cast<std::size_t>(std::min<std::uint64_t>(wanted - done, patchEnd - at));
            std::memcpy(bytes + done, file.bytes.data() + (at - file.at), got);
        }
        else
            got =
                readOwn(file, bytes + done, wanted - done, at - patchEnd + file.at + file.replaced);
        if (got == 0)
            break;
        done += got;
        file.position += got;
    }
    return static_cast<sf_count_t>(done);
}

sf_count_t write(const void*, sf_count_t, void*)
{
    return 0;
}

} // namespace

SNDFILE* openPatchedFile(PatchedFile& patched, SF_INFO& info)
{
    // The callbacks are matched by position, so their order must follow SF_VIRTUAL_IO's members.
    static SF_VIRTUAL_IO io{length, seek, read, write, tell};
    patched.position = 0;
    return sf_open_virtual(&io, SFM_READ, &info, &patched);
}

} // namespace ferrovane::host
