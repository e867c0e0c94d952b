#include "audio/data_extent.h"

#include "audio/wave_data_size.h"

#include <array>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace ferrovane::host
{
namespace
{

// Chunks looked at before the audio's at most: a header is a handful.
constexpr int kMaxChunks = 4096;
constexpr std::uint32_t kOpenSize32 = 0xFFFFFFFFu;
// Larger sizes than any file: stepping over them would wrap around.
constexpr std::uint64_t kMaxSize = std::uint64_t{1} << 62;

// A file's first bytes, read from the file or given as they are.
class Header
{
public:
    explicit Header(int fd_)
        : fd(fd_)
    {
    }
    explicit Header(std::string_view bytes_)
        : bytes(bytes_)
    {
    }

    bool read(std::uint64_t offset, void* into, std::size_t size) const
    {
        if (fd >= 0)
            return ::pread(fd, into, size, static_cast<off_t>(offset)) ==
                   static_cast<ssize_t>(size);
        if (offset > bytes.size() || size > bytes.size() - offset)
            return false;
        std::memcpy(into, bytes.data() + offset, size);
        return true;
    }

    // The file's length; none for bytes given as they are.
    std::optional<std::uint64_t> fileLength() const
    {
        struct stat status
        {
        };
        if (fd < 0 || ::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))
            return std::nullopt;
        return static_cast<std::uint64_t>(status.st_size);
    }

    bool tag(std::uint64_t offset, const char* expected) const
    {
        char text[4];
        return read(offset, text, 4) && std::memcmp(text, expected, 4) == 0;
    }

    template <std::size_t N>
    std::optional<std::uint64_t> number(std::uint64_t offset, bool bigEndian) const
    {
        std::array<unsigned char, N> bytes{};
        if (!read(offset, bytes.data(), N))
            return std::nullopt;
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < N; ++i)
            value |= static_cast<std::uint64_t>(bytes[bigEndian ? N - 1 - i : i]) << (8 * i);
        return value;
    }

private:
    int fd{-1};
    std::string_view bytes;
};

// RIFF, RIFX and RF64: 8-byte chunk headers padded to even sizes; RF64 keeps
// the data's size in its ds64 chunk.
std::optional<DataExtent> riff(const Header& header, bool bigEndian, bool rf64)
{
    std::optional<std::uint64_t> largeSize;
    std::uint64_t blockAlign = 0;
    std::uint64_t at = 12;
    for (int i = 0; i < kMaxChunks; ++i)
    {
        const auto size = header.number<4>(at + 4, bigEndian);
        if (!size)
            return std::nullopt;
        if (rf64 && header.tag(at, "ds64") && !largeSize)
            largeSize = header.number<8>(at + 8 + 8, false);
        if (header.tag(at, "fmt ") && blockAlign == 0 && *size >= 14)
            blockAlign = header.number<2>(at + 8 + 12, bigEndian).value_or(0);
        if (header.tag(at, "data"))
        {
            const auto riffSize = header.number<4>(4, bigEndian);
            const auto length = header.fileLength();
            if (!rf64 && riffSize && length &&
                isFinishedEmptyWave(static_cast<std::uint32_t>(*size), *riffSize, *length))
                return DataExtent{at + 8, 0};
            const auto promised = waveDataSize(static_cast<std::uint32_t>(*size), largeSize, rf64,
                                               static_cast<std::uint32_t>(blockAlign));
            if (!promised)
                return std::nullopt;
            return DataExtent{at + 8, *promised};
        }
        at += 8 + *size + (*size & 1);
    }
    return std::nullopt;
}

// Wave64: 16-byte GUIDs, 8-byte sizes that count the chunk's own 24-byte
// header, chunks aligned to 8 bytes.
std::optional<DataExtent> wave64(const Header& header)
{
    static const unsigned char kData[16] = {'d',  'a',  't',  'a',  0xF3, 0xAC, 0xD3, 0x11,
                                            0x8C, 0xD1, 0x00, 0xC0, 0x4F, 0x8E, 0xDB, 0x8A};
    std::uint64_t at = 40;
    for (int i = 0; i < kMaxChunks; ++i)
    {
        unsigned char guid[16];
        const auto size = header.number<8>(at + 16, false);
        if (!header.read(at, guid, sizeof guid) || !size || *size < 24 || *size > kMaxSize)
            return std::nullopt;
        if (std::memcmp(guid, kData, sizeof guid) == 0)
            return DataExtent{at + 24, *size - 24};
        at += (*size + 7) & ~std::uint64_t{7};
    }
    return std::nullopt;
}

// AIFF and AIFF-C: the SSND chunk holds an offset and a block size before
// the samples.
std::optional<DataExtent> aiff(const Header& header)
{
    std::uint64_t at = 12;
    for (int i = 0; i < kMaxChunks; ++i)
    {
        const auto size = header.number<4>(at + 4, true);
        if (!size)
            return std::nullopt;
        if (header.tag(at, "SSND"))
        {
            const auto skip = header.number<4>(at + 8, true);
            if (!skip || *size < 8 + *skip)
                return std::nullopt;
            return DataExtent{at + 16 + *skip, *size - 8 - *skip};
        }
        at += 8 + *size + (*size & 1);
    }
    return std::nullopt;
}

// CAF: 12-byte chunk headers with 64-bit sizes; the data chunk starts with
// a 4-byte edit count, and a size of -1 runs to the end of the file.
constexpr std::uint64_t kCafEditCount = 4;
constexpr std::uint64_t kCafSizeBeforeAudio = 8 + kCafEditCount;
std::optional<DataExtent> caf(const Header& header)
{
    std::uint64_t at = 8;
    for (int i = 0; i < kMaxChunks; ++i)
    {
        const auto size = header.number<8>(at + 4, true);
        if (!size)
            return std::nullopt;
        if (header.tag(at, "data"))
        {
            if (*size == ~std::uint64_t{0} || *size < kCafEditCount)
                return std::nullopt;
            return DataExtent{at + 4 + kCafSizeBeforeAudio, *size - kCafEditCount};
        }
        if (*size > kMaxSize)
            return std::nullopt;
        at += 12 + *size;
    }
    return std::nullopt;
}

} // namespace

static std::optional<DataExtent> dataExtent(const Header& header)
{
    if (header.tag(0, "RIFF") && header.tag(8, "WAVE"))
        return riff(header, false, false);
    if (header.tag(0, "RIFX") && header.tag(8, "WAVE"))
        return riff(header, true, false);
    if (header.tag(0, "RF64") && header.tag(8, "WAVE"))
        return riff(header, false, true);
    if (header.tag(0, "riff") && header.tag(24, "wave"))
        return wave64(header);
    if (header.tag(0, "FORM") && (header.tag(8, "AIFF") || header.tag(8, "AIFC")))
        return aiff(header);
    if (header.tag(0, "caff"))
        return caf(header);
    // AU, in either byte order: the data's offset and size, all ones when open.
    for (const bool bigEndian : {true, false})
        if (header.tag(0, bigEndian ? ".snd" : "dns."))
        {
            const auto offset = header.number<4>(4, bigEndian);
            const auto size = header.number<4>(8, bigEndian);
            if (!offset || !size || *size == kOpenSize32)
                return std::nullopt;
            return DataExtent{*offset, *size};
        }
    return std::nullopt;
}

std::optional<DataExtent> readDataExtent(int fd)
{
    return dataExtent(Header(fd));
}

std::optional<DataExtent> readDataExtent(std::string_view header)
{
    return dataExtent(Header(header));
}

std::optional<HeaderMend> mendCutCaf(int fd)
{
    const Header header(fd);
    struct stat status
    {
    };
    if (!header.tag(0, "caff") || ::fstat(fd, &status) != 0)
        return std::nullopt;
    const auto extent = caf(header);
    const auto size = static_cast<std::uint64_t>(status.st_size);
    if (!extent || size < extent->offset || size - extent->offset >= extent->promised)
        return std::nullopt;
    HeaderMend mend{extent->offset - kCafSizeBeforeAudio, 8, {}};
    const std::uint64_t held = size - extent->offset + kCafEditCount;
    for (int i = 7; i >= 0; --i)
        mend.bytes += static_cast<char>(held >> (8 * i));
    return mend;
}

} // namespace ferrovane::host
