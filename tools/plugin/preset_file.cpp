/*
 * Converts between preset contents and the bytes of a .vstpreset file, and reads and writes such
 * files. The layout is a fixed header, then the state chunks, then a list that gives each chunk's
 * place; the header holds the list's offset. Encoding therefore fills in that offset last, while
 * decoding goes from header to list to chunks and checks each position against the file size
 * before using it. Reading gathers the whole file in memory before decoding, and writing encodes
 * everything before the first byte goes out.
 */
#include "plugin/preset_file.h"

#include "audio/pending_file.h"
#include "common/tool_error.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <cstdio>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace ferrovane::host
{
namespace
{

constexpr char kHeaderId[] = "VST3";
constexpr char kListId[] = "List";
constexpr char kComponentChunk[] = "Comp";
constexpr char kControllerChunk[] = "Cont";
constexpr std::int32_t kFormatVersion = 1;
constexpr std::size_t kIdSize = 4;
constexpr std::size_t kClassIdSize = 32;
// The class ID follows 4 bytes of ID and 4 of version, so the list offset stands at 8 + 32 = 40
// and the header ends at 48. A list entry takes 4 + 8 + 8 = 20 bytes.
constexpr std::size_t kListOffsetPosition = 8 + kClassIdSize;
constexpr std::size_t kHeaderSize = kListOffsetPosition + 8;
constexpr std::size_t kListHeaderSize = kIdSize + 4;
constexpr std::size_t kEntrySize = kIdSize + 8 + 8;

// Writes exactly four characters, without the string's terminating zero.
void putId(Bytes& out, const char* id)
{
    for (std::size_t i = 0; i < kIdSize; ++i)
        out.push_back(static_cast<std::uint8_t>(id[i]));
}

// Writes the lowest byte first whatever the machine's own byte order, so an std::int32_t of 300
// becomes 2C 01 00 00.
template <typename Int>
void putInt(Bytes& out, Int value)
{
    auto bits = static_cast<std::uint64_t>(value);
    for (std::size_t i = 0; i < sizeof(Int); ++i, bits >>= 8)
        out.push_back(static_cast<std::uint8_t>(bits & 0xFF));
}

// Reverses putInt by starting at the highest byte: 2C 01 00 00 gives 1 * 256 + 44 = 300. It does
// not check the range, so the caller must know that sizeof(Int) bytes lie at `at`.
template <typename Int>
Int getInt(const Bytes& in, std::size_t at)
{
    std::uint64_t bits = 0;
    for (std::size_t i = sizeof(Int); i-- > 0;)
        bits = (bits << 8) | in[at + i];
    return static_cast<Int>(bits);
}

// The caller makes sure that four bytes lie at `at`.
bool hasId(const Bytes& in, std::size_t at, const char* id)
{
    return std::memcmp(in.data() + at, id, kIdSize) == 0;
}

bool isClassIdText(const std::string& text)
{
    // The parameter is unsigned because std::isxdigit is undefined for negative values, which a
    // plain char may hold.
    return text.size() == kClassIdSize &&
           std::all_of(text.begin(), text.end(),
                       [](unsigned char c) { return std::isxdigit(c) != 0; });
}

struct FileCloser
{
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// Both values count bytes, the offset from the start of the file. They are signed as in the file,
// so decodeChunkList must rule out negative ones before bytesOf uses them.
struct Chunk
{
    std::int64_t offset;
    std::int64_t size;
};

} // namespace

// With a component state of 100 bytes and no controller state, the chunk starts at 48, the list at
// 148, and the file is 148 + 8 + 20 = 176 bytes long.
Bytes encodePreset(const PresetContents& contents)
{
    if (!isClassIdText(contents.classId))
        throw ToolError("class ID \"" + contents.classId + "\" is not 32 hexadecimal digits");

    Bytes out;
    putId(out, kHeaderId);
    putInt(out, kFormatVersion);
    for (char c : contents.classId)
        out.push_back(static_cast<std::uint8_t>(std::toupper(static_cast<unsigned char>(c))));
    // Holds the place of the list offset, which is known only once the chunks are written.
    putInt(out, std::int64_t{0});

    struct Entry
    {
        const char* id;
        std::size_t offset;
        std::size_t size;
    };
    std::vector<Entry> entries;
    auto addChunk = [&](const char* id, const Bytes& data)
    {
        // The offset must be noted before the data is appended, while out.size() is still the
        // chunk's start.
        entries.push_back({id, out.size(), data.size()});
        out.insert(out.end(), data.begin(), data.end());
    };
    addChunk(kComponentChunk, contents.componentState);
    if (contents.controllerState)
        addChunk(kControllerChunk, *contents.controllerState);

    const std::size_t listOffset = out.size();
    putId(out, kListId);
    putInt(out, static_cast<std::int32_t>(entries.size()));
    for (const Entry& entry : entries)
    {
        putId(out, entry.id);
        putInt(out, static_cast<std::int64_t>(entry.offset));
        putInt(out, static_cast<std::int64_t>(entry.size));
    }
    Bytes offsetBytes;
    putInt(offsetBytes, static_cast<std::int64_t>(listOffset));
    // Overwrites the eight placeholder bytes in place, so no offset already noted shifts.
    std::copy(offsetBytes.begin(), offsetBytes.end(), out.begin() + kListOffsetPosition);
    return out;
}

namespace
{

ToolError unusable(const std::string& name, const std::string& why)
{
    return ToolError(name + " is not a usable preset: " + why);
}

// The header: its ID, format version and the audio class's ID.
std::string decodeClassId(const Bytes& file, const std::string& name)
{
    // Must come first: the fixed-position reads here and the list offset read in decodeChunkList
    // rely on these 48 bytes.
    if (file.size() < kHeaderSize)
        throw unusable(name, "it is too short for the preset header (" +
                                 std::to_string(file.size()) + " bytes)");
    if (!hasId(file, 0, kHeaderId))
        throw unusable(name, "it does not start with \"VST3\"");
    // Only versions below 1 are refused; higher ones are read with the same layout.
    if (getInt<std::int32_t>(file, kIdSize) < kFormatVersion)
        throw unusable(name, "unknown format version " +
                                 std::to_string(getInt<std::int32_t>(file, kIdSize)));
    std::string classId(file.begin() + 8, file.begin() + 8 + kClassIdSize);
    if (!isClassIdText(classId))
        throw unusable(name, "the class ID is not 32 hexadecimal digits");
    return classId;
}

struct StateChunks
{
    std::optional<Chunk> component;
    std::optional<Chunk> controller;
};

// The chunk list: where each state lies, every entry inside the file.
StateChunks decodeChunkList(const Bytes& file, const std::string& name)
{
    const auto fileSize = static_cast<std::int64_t>(file.size());
    const auto listOffset = getInt<std::int64_t>(file, kListOffsetPosition);
    // The size is subtracted on the right because adding it to a huge listOffset could overflow.
    // The file has at least 48 bytes here, so the difference stays positive.
    if (listOffset < static_cast<std::int64_t>(kHeaderSize) ||
        listOffset > fileSize - static_cast<std::int64_t>(kListHeaderSize))
        throw unusable(name, "its chunk list lies outside the file (truncated?)");
    const auto listAt = static_cast<std::size_t>(listOffset);
    if (!hasId(file, listAt, kListId))
        throw unusable(name, "there is no chunk list where the header points");
    const auto entryCount = getInt<std::int32_t>(file, listAt + kIdSize);
    const auto entriesAt = listAt + kListHeaderSize;
    // Dividing the remaining bytes avoids an overflowing product: 45 bytes after the list header
    // have room for 45 / 20 = 2 entries, so a count of 3 is refused.
    if (entryCount < 0 ||
        static_cast<std::uint64_t>(entryCount) > (file.size() - entriesAt) / kEntrySize)
        throw unusable(name, "its chunk list is cut short (truncated?)");

    StateChunks states;
    for (std::size_t i = 0; i < static_cast<std::size_t>(entryCount); ++i)
    {
        const std::size_t at = entriesAt + i * kEntrySize;
        const Chunk chunk{getInt<std::int64_t>(file, at + kIdSize),
                          getInt<std::int64_t>(file, at + kIdSize + 8)};
        const std::string id(file.begin() + static_cast<std::ptrdiff_t>(at),
                             file.begin() + static_cast<std::ptrdiff_t>(at + kIdSize));
        // The offset is tested before it is subtracted, so the last comparison cannot overflow. An
        // empty chunk at the very end of the file passes.
        if (chunk.offset < 0 || chunk.size < 0 || chunk.offset > fileSize ||
            chunk.size > fileSize - chunk.offset)
            throw unusable(name, "chunk \"" + id + "\" lies outside the file (truncated?)");
        // The first chunk of each kind counts and later ones are ignored. Chunks with other IDs
        // are skipped, though they too must lie inside the file.
        if (id == kComponentChunk && !states.component)
            states.component = chunk;
        else if (id == kControllerChunk && !states.controller)
            states.controller = chunk;
    }
    return states;
}

Bytes bytesOf(const Bytes& file, const Chunk& chunk)
{
    const auto begin = file.begin() + static_cast<std::ptrdiff_t>(chunk.offset);
    return Bytes(begin, begin + static_cast<std::ptrdiff_t>(chunk.size));
}

} // namespace

// The header is decoded first because decodeChunkList relies on its size check. A component state
// is required but may be empty; a missing controller state leaves the optional unset.
PresetContents decodePreset(const Bytes& file, const std::string& name)
{
    PresetContents contents;
    contents.classId = decodeClassId(file, name);
    const StateChunks states = decodeChunkList(file, name);
    if (!states.component)
        throw unusable(name, "it holds no component state");
    contents.componentState = bytesOf(file, *states.component);
    if (states.controller)
        contents.controllerState = bytesOf(file, *states.controller);
    return contents;
}

PresetContents readPresetFile(const std::string& path)
{
    auto refuse = [&](const std::string& why)
    {
        return ToolError("cannot read " + path + ": " + why);
    };
    struct stat status
    {
    };
    if (::stat(path.c_str(), &status) != 0)
        throw refuse(std::strerror(errno));
    // Opening a folder for reading can succeed on some systems and fail only at the first read, so
    // it is caught here with a clearer message.
    if (S_ISDIR(status.st_mode))
        throw refuse("it is a folder");
    std::unique_ptr<std::FILE, FileCloser> in(std::fopen(path.c_str(), "rb"));
    if (!in)
        throw refuse(std::strerror(errno));
    Bytes file;
    std::uint8_t chunk[4096];
    while (const std::size_t got = std::fread(chunk, 1, sizeof chunk, in.get()))
        file.insert(file.end(), chunk, chunk + got);
    // fread returns 0 both at the end and on an error; only ferror tells them apart.
    if (std::ferror(in.get()))
        throw refuse(std::strerror(errno));
    return decodePreset(file, path);
}

// Leaves the file uncommitted. Encoding comes first, so a malformed class ID throws before
// anything is written.
void fillPresetFile(PendingFile& pending, const PresetContents& contents)
{
    const Bytes file = encodePreset(contents);
    std::size_t written = 0;
    while (written < file.size())
    {
        const ssize_t result =
            ::write(pending.descriptor(), file.data() + written, file.size() - written);
        // A signal interrupted the call before it wrote anything, so the same bytes are tried
        // again.
        if (result < 0 && errno == EINTR)
            continue;
        if (result <= 0)
            throw ToolError("cannot write " + pending.target() + ": " + std::strerror(errno));
        // write may take fewer bytes than offered; the next round goes on from there.
        written += static_cast<std::size_t>(result);
    }
}

// Commits only after all bytes are written; if filling throws, commit is not reached.
void writePresetFile(PendingFile& pending, const PresetContents& contents)
{
    fillPresetFile(pending, contents);
    pending.commit();
}

void writePresetFile(const std::string& path, const PresetContents& contents)
{
    PendingFile pending(path);
    writePresetFile(pending, contents);
}

} // namespace ferrovane::host
