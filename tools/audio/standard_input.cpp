#include "audio/standard_input.h"

#include "audio/wave_stream.h"
#include "common/tool_error.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace ferrovane::host
{
namespace
{

constexpr std::size_t kMagicSize = 4;
constexpr std::size_t kHeadSize = 4096;
// The leading bytes of the types libsndfile cannot read from a pipe.
constexpr const char* kSeekingTypes[] = {"fLaC", "caff", "riff"};
constexpr const char* kWaveTypes[] = {"RIFF", "RIFX", "RF64"};
// A WAV's type, "WAVE", ends its first 12 bytes.
constexpr std::size_t kWaveIdentityEnd = 12;

ToolError cannotRead(const std::string& why)
{
    return ToolError("cannot read standard input: " + why);
}

// The streams that libsndfile reads as they come (it takes a socket for a
// pipe too), as opposed to files it can seek in.
enum class Stream
{
    none,
    pipe,
    socket,
};

Stream streamOn(int fd)
{
    struct stat status
    {
    };
    if (::fstat(fd, &status) != 0)
        return Stream::none;
    return S_ISFIFO(status.st_mode)   ? Stream::pipe
           : S_ISSOCK(status.st_mode) ? Stream::socket
                                      : Stream::none;
}

// The first bytes (up to kHeadSize) of a socket on standard input, left in
// it: waits for them all or for the writer to end.
std::string peekSocket()
{
    std::string bytes(kHeadSize, '\0');
    ssize_t got = 0;
    do
        got = ::recv(STDIN_FILENO, bytes.data(), bytes.size(), MSG_PEEK | MSG_WAITALL);
    while (got < 0 && errno == EINTR);
    bytes.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return bytes;
}

// The first bytes (up to kHeadSize) of the pipe on standard input, left in it: tee() copies
// them into a pipe of our own without consuming them.
std::string peekPipe()
{
    int copy[2];
    if (::pipe2(copy, O_CLOEXEC) != 0)
        throw cannotRead(std::strerror(errno));
    std::string bytes;
    for (;;)
    {
        const ssize_t count = ::tee(STDIN_FILENO, copy[1], kHeadSize, 0);
        if (count <= 0)
            break;
        bytes.resize(static_cast<std::size_t>(count));
        if (::read(copy[0], bytes.data(), bytes.size()) != count)
            break;
        if (bytes.size() >= kHeadSize)
            break;
        // Fewer bytes than asked for: wait for more, or for the writer to end.
        pollfd status{STDIN_FILENO, POLLIN, 0};
        if (::poll(&status, 1, 0) > 0 && (status.revents & POLLHUP) != 0)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ::close(copy[0]);
    ::close(copy[1]);
    return bytes;
}

int copyToTemporaryFile()
{
    const char* folder = std::getenv("TMPDIR");
    std::string name =
        std::string(folder && *folder ? folder : "/tmp") + "/ferrovane-host-input-XXXXXX";
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0)
        throw cannotRead("cannot make a temporary copy in " + name.substr(0, name.rfind('/')) +
                         ": " + std::strerror(errno));
    ::unlink(name.c_str());
    char buffer[1 << 16];
    for (;;)
    {
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got == 0)
            break;
        if (got < 0 && errno == EINTR)
            continue;
        const int error = errno;
        bool written = got > 0;
        for (ssize_t done = 0; written && done < got;)
        {
            const ssize_t put = ::write(fd, buffer + done, static_cast<std::size_t>(got - done));
            if (put < 0 && errno == EINTR)
                continue;
            written = put > 0;
            done += put > 0 ? put : 0;
        }
        if (!written)
        {
            const std::string why = std::strerror(got < 0 ? error : errno);
            ::close(fd);
            throw cannotRead(got < 0 ? why : "cannot keep a temporary copy of it: " + why);
        }
    }
    ::lseek(fd, 0, SEEK_SET);
    return fd;
}

// A pipe that holds the header alone: written in full before libsndfile
// reads (it is far smaller than a pipe holds), its writing end closed.
int pipeHolding(const std::string& header)
{
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        throw cannotRead(std::strerror(errno));
    const bool written =
        ::write(ends[1], header.data(), header.size()) == static_cast<ssize_t>(header.size());
    const int error = errno;
    ::close(ends[1]);
    if (!written)
    {
        ::close(ends[0]);
        throw cannotRead(std::strerror(error));
    }
    return ends[0];
}

} // namespace

ReadableInput readableStandardInput()
{
    const Stream stream = streamOn(STDIN_FILENO);
    if (stream == Stream::none)
        return {STDIN_FILENO, false, {}, false};
    std::string head = stream == Stream::pipe ? peekPipe() : peekSocket();
    for (const char* type : kSeekingTypes)
        if (head.compare(0, kMagicSize, type) == 0)
            return {copyToTemporaryFile(), true, {}, false};
    // A stream that ends inside its first 12 bytes is read as a WAV too, to
    // be refused as one cut short.
    for (const char* type : kWaveTypes)
        if (head.compare(0, kMagicSize, type) == 0 &&
            (head.size() < kWaveIdentityEnd || head.compare(8, kMagicSize, "WAVE") == 0))
        {
            std::string header;
            try
            {
                header = readWaveStreamHeader(STDIN_FILENO);
            }
            catch (const ToolError& error)
            {
                throw cannotRead(error.what());
            }
            return {pipeHolding(header), true, std::move(header), true};
        }
    return {STDIN_FILENO, false, std::move(head), false};
}

std::string continueOnStandardInput(const ReadableInput& input)
{
    // libsndfile reads a stream's header exactly; a byte of it left over
    // would be lost.
    int left = 0;
    if (::ioctl(input.fd, FIONREAD, &left) != 0 || left != 0)
        return "libsndfile did not read its header in full";
    if (::dup3(STDIN_FILENO, input.fd, O_CLOEXEC) < 0)
        return std::strerror(errno);
    return {};
}

} // namespace ferrovane::host
