/*
 * Keeps descriptors 0 to 2 occupied, and gathers failures on standard output in file-wide state
 * for one result at the end.
 */
#include "common/standard_streams.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace ferrovane::host
{
namespace
{

int standardOutputError = 0;
bool standardOutputReaderGone = false;

void remember(std::FILE* stream, int error)
{
    if (stream != stdout)
        return;
    if (error == EPIPE)
        standardOutputReaderGone = true;
    else if (standardOutputError == 0)
        standardOutputError = error;
}

} // namespace

void holdStandardDescriptors()
{
    // Goes upwards because open returns the lowest free number: with the lower ones held, it
    // normally lands on fd itself and simply stays open.
    for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
        if (::fcntl(fd, F_GETFD) < 0 && errno == EBADF)
        {
            // O_PATH: reads and writes fail with EBADF, as on the closed descriptor.
            const int held = ::open("/dev/null", O_PATH);
            if (held >= 0 && held != fd)
            {
                ::dup2(held, fd);
                ::close(held);
            }
        }
}

void writeText(std::FILE* stream, const std::string& text)
{
    if (std::fputs(text.c_str(), stream) < 0 || std::fflush(stream) != 0)
        remember(stream, errno);
}

int finishStandardOutput()
{
    if (std::fflush(stdout) != 0)
        remember(stdout, errno);
    // The stream's error flag can be set without a remembered errno. A departed reader sets it
    // too, and is not reported as a failure.
    if (standardOutputError == 0 && std::ferror(stdout) && !standardOutputReaderGone)
        standardOutputError = EIO;
    return standardOutputError;
}

} // namespace ferrovane::host
