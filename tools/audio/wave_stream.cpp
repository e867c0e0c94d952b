#include "audio/wave_stream.h"

#include "audio/wave_data_size.h"
#include "common/tool_error.h"

#include <array>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace ferrovane::host
{
namespace
{

// Format chunks take 16 to 40 bytes, the coded formats' a few dozen more;
// the whole header must fit into the smallest pipe (a page) at once.
constexpr std::uint32_t kMaxFormatChunk = 1024;
// ds64: three sizes and a table of further sizes, which no stream needs.
constexpr std::uint32_t kMinSizeChunk = 28;
constexpr std::uint32_t kMaxSizeChunk = 4096;
constexpr std::uint32_t kOpenSize32 = 0xFFFFFFFFu;

// Reads exactly what is asked for from a stream, never a byte beyond; in a
// file, skips by seeking.
class StreamReader
{
public:
    explicit StreamReader(int fd_)
        : fd(fd_)
    {
    }

    // False at the stream's end; throws on a read error.
    bool read(void* into, std::size_t size)
    {
        auto* bytes = static_cast<unsigned char*>(into);
        for (std::size_t done = 0; done < size;)
        {
            const ssize_t got = ::read(fd, bytes + done, size - done);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                throw ToolError(std::strerror(errno));
            if (got == 0)
                return false;
            done += static_cast<std::size_t>(got);
            consumed += static_cast<std::uint64_t>(got);
        }
        return true;
    }

    bool skip(std::uint64_t size)
    {
        // Past the end of a file, the next read finds nothing.
        if (size > 0 && ::lseek(fd, static_cast<off_t>(size), SEEK_CUR) >= 0)
        {
            consumed += size;
            return true;
        }
        std::array<unsigned char, 1 << 16> scratch;
        while (size > 0)
        {
            const std::size_t part =
                size < scratch.size() ? static_cast<std::size_t>(size) : scratch.size();
            if (!read(scratch.data(), part))
                return false;
            size -= part;
        }
        return true;
    }

    // Bytes read or skipped so far.
    std::uint64_t position() const { return consumed; }

private:
    int fd;
    std::uint64_t consumed{0};
};

std::uint64_t number(const unsigned char* bytes, std::size_t count, bool bigEndian)
{
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < count; ++i)
        value |= static_cast<std::uint64_t>(bytes[bigEndian ? count - 1 - i : i]) << (8 * i);
    return value;
}

void put(std::string& header, std::uint64_t value, std::size_t count, bool bigEndian)
{
    for (std::size_t i = 0; i < count; ++i)
        header += static_cast<char>(value >> (8 * (bigEndian ? count - 1 - i : i)));
}

// A chunk's name as it can be shown: its printable characters.
std::string chunkName(const unsigned char* id)
{
    std::string name;
    for (int i = 0; i < 4; ++i)
        name += std::isprint(id[i]) ? static_cast<char>(id[i]) : '?';
    return "\"" + name + "\"";
}

std::uint32_t blockAlign(const std::string& format, bool bigEndian)
{
    return static_cast<std::uint32_t>(
        format.size() >= 14
            ? number(reinterpret_cast<const unsigned char*>(format.data()) + 12, 2, bigEndian)
            : 0);
}

// The header that libsndfile is given: the format chunk and the data size
// alone, RF64 where the size needs it, open where there is none.
std::string ownHeader(const std::string& format, std::optional<std::uint64_t> dataSize,
                      bool bigEndian)
{
    const std::uint64_t formatChunk = 8 + format.size() + (format.size() & 1);
    std::string header;
    const bool large = dataSize && *dataSize >= kOpenSize32;
    header += large ? "RF64" : bigEndian ? "RIFX" : "RIFF";
    const std::uint64_t riffSize = dataSize ? 4 + formatChunk + 8 + *dataSize : kOpenSize32;
    put(header, large || riffSize > kOpenSize32 ? kOpenSize32 : riffSize, 4, bigEndian);
    header += "WAVE";
    if (large)
    {
        header += "ds64";
        put(header, kMinSizeChunk, 4, false);
        put(header, riffSize + 8 + kMinSizeChunk, 8, false);
        put(header, *dataSize, 8, false);
        put(header, 0, 8, false);
        put(header, 0, 4, false);
    }
    header += "fmt ";
    put(header, format.size(), 4, bigEndian);
    header += format;
    if (format.size() & 1)
        header += '\0';
    header += "data";
    put(header, dataSize && !large ? *dataSize : kOpenSize32, 4, bigEndian);
    return header;
}

// What a WAV header says, read up to the first byte of its audio.
struct WaveHeader
{
    std::string format;
    bool bigEndian;
    // None where a placeholder leaves it open.
    std::optional<std::uint64_t> dataSize;
    std::uint64_t audioOffset;
    // The data chunk's own size field.
    std::uint32_t dataChunkSize;
};

WaveHeader readWaveHeader(int fd)
{
    StreamReader stream(fd);
    unsigned char riff[12];
    if (!stream.read(riff, sizeof riff))
        throw ToolError("it ends inside its header, before any audio");
    const bool bigEndian = std::memcmp(riff, "RIFX", 4) == 0;
    const bool rf64 = std::memcmp(riff, "RF64", 4) == 0;

    std::string format;
    std::optional<std::uint64_t> largeDataSize;
    for (;;)
    {
        unsigned char chunk[8];
        if (!stream.read(chunk, sizeof chunk))
            throw ToolError("it ends inside its header, before any audio");
        const auto size = static_cast<std::uint32_t>(number(chunk + 4, 4, bigEndian));
        const std::uint64_t padded = std::uint64_t{size} + (size & 1);
        auto endsInside = [&]
        {
            return ToolError("it ends inside its header, in its " + chunkName(chunk) +
                             " chunk of " + std::to_string(size) + " bytes, before any audio");
        };
        if (std::memcmp(chunk, "data", 4) == 0)
        {
            if (format.empty())
                throw ToolError("its audio comes before its format chunk");
            return {format, bigEndian,
                    waveDataSize(size, largeDataSize, rf64, blockAlign(format, bigEndian)),
                    stream.position(), size};
        }
        if (std::memcmp(chunk, "fmt ", 4) == 0 && format.empty())
        {
            if (size == 0 || size > kMaxFormatChunk)
                throw ToolError("its format chunk claims " + std::to_string(size) +
                                " bytes, which no format takes");
            format.resize(size);
            if (!stream.read(format.data(), size) || !stream.skip(size & 1))
                throw endsInside();
            continue;
        }
        if (rf64 && std::memcmp(chunk, "ds64", 4) == 0 && !largeDataSize)
        {
            if (size < kMinSizeChunk || size > kMaxSizeChunk)
                throw ToolError("its ds64 chunk claims " + std::to_string(size) +
                                " bytes, where it takes 28 to " + std::to_string(kMaxSizeChunk));
            unsigned char sizes[kMaxSizeChunk];
            if (!stream.read(sizes, size) || !stream.skip(size & 1))
                throw endsInside();
            largeDataSize = number(sizes + 8, 8, false);
            continue;
        }
        // Anything else before the audio (a fact, LIST or JUNK chunk, a
        // second format) is read past: whatever it claims costs no memory.
        if (!stream.skip(padded))
            throw endsInside();
    }
}

} // namespace

std::string readWaveStreamHeader(int fd)
{
    const WaveHeader header = readWaveHeader(fd);
    return ownHeader(header.format, header.dataSize, header.bigEndian);
}

std::optional<HeaderMend> mendPlaceholderWave(int fd)
{
    unsigned char identity[12];
    struct stat status
    {
    };
    if (::pread(fd, identity, sizeof identity, 0) != sizeof identity ||
        std::memcmp(identity + 8, "WAVE", 4) != 0 ||
        (std::memcmp(identity, "RIFF", 4) != 0 && std::memcmp(identity, "RIFX", 4) != 0 &&
         std::memcmp(identity, "RF64", 4) != 0) ||
        ::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || ::lseek(fd, 0, SEEK_CUR) != 0)
        return std::nullopt;
    std::optional<WaveHeader> header;
    try
    {
        header = readWaveHeader(fd);
    }
    catch (const ToolError&)
    {
        // Left to libsndfile, which says what it makes of it.
    }
    ::lseek(fd, 0, SEEK_SET);
    const auto size = static_cast<std::uint64_t>(status.st_size);
    if (!header || header->dataSize || size < header->audioOffset)
        return std::nullopt;
    // Then whatever follows the data chunk is not audio.
    if (std::memcmp(identity, "RF64", 4) != 0 &&
        isFinishedEmptyWave(header->dataChunkSize,
                            number(identity + 4, 4, std::memcmp(identity, "RIFX", 4) == 0), size))
        return std::nullopt;
    std::uint64_t held = size - header->audioOffset;
    if (const std::uint32_t block = blockAlign(header->format, header->bigEndian); block > 1)
        held -= held % block;
    return HeaderMend{0, header->audioOffset, ownHeader(header->format, held, header->bigEndian)};
}

} // namespace ferrovane::host
