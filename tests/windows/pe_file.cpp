#include "pe_file.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace
{

struct Section
{
    std::uint32_t virtualAddress;
    std::uint32_t virtualSize;
    std::uint32_t rawOffset;
    std::uint32_t rawSize;
};

class Reader
{
public:
    explicit Reader(std::vector<unsigned char> bytes)
        : file(std::move(bytes))
    {
    }

    bool fits(std::size_t offset, std::size_t size) const
    {
        return offset <= file.size() && file.size() - offset >= size;
    }

    template <typename T>
    T at(std::size_t offset)
    {
        T value{};
        if (!fits(offset, sizeof(T)))
        {
            ok = false;
            return value;
        }
        std::memcpy(&value, file.data() + offset, sizeof(T));
        return value;
    }

    std::string textAt(std::size_t offset)
    {
        std::string text;
        while (fits(offset, 1) && file[offset] != 0)
            text += static_cast<char>(file[offset++]);
        if (!fits(offset, 1))
            ok = false;
        return text;
    }

    std::vector<unsigned char> bytesAt(std::size_t offset, std::size_t size)
    {
        if (!fits(offset, size))
        {
            ok = false;
            return {};
        }
        return {file.begin() + static_cast<std::ptrdiff_t>(offset),
                file.begin() + static_cast<std::ptrdiff_t>(offset + size)};
    }

    // The file offset of a relative virtual address, or 0 (and not ok) when
    // no section holds it.
    std::size_t offsetOf(std::uint32_t rva)
    {
        for (const Section& s : sections)
        {
            if (rva >= s.virtualAddress &&
                rva - s.virtualAddress < std::max(s.virtualSize, s.rawSize))
                return s.rawOffset + (rva - s.virtualAddress);
        }
        ok = false;
        return 0;
    }

    std::vector<unsigned char> file;
    std::vector<Section> sections;
    bool ok = true;
};

constexpr std::uint32_t kExportDirectory = 0;
constexpr std::uint32_t kImportDirectory = 1;
constexpr std::uint32_t kResourceDirectory = 2;

struct Directory
{
    std::uint32_t rva = 0;
    std::uint32_t size = 0;
};

void readExports(Reader& r, const Directory& dir, PeFile& pe)
{
    if (dir.rva == 0)
        return;
    const std::size_t base = r.offsetOf(dir.rva);
    pe.exportName = r.textAt(r.offsetOf(r.at<std::uint32_t>(base + 12)));
    const auto ordinalBase = r.at<std::uint32_t>(base + 16);
    const auto nameCount = r.at<std::uint32_t>(base + 24);
    const std::size_t names = r.offsetOf(r.at<std::uint32_t>(base + 32));
    const std::size_t ordinals = r.offsetOf(r.at<std::uint32_t>(base + 36));
    for (std::uint32_t i = 0; i < nameCount && r.ok; ++i)
    {
        const std::string name = r.textAt(r.offsetOf(r.at<std::uint32_t>(names + 4 * i)));
        pe.exports.push_back({name, ordinalBase + r.at<std::uint16_t>(ordinals + 2 * i)});
    }
}

void readImports(Reader& r, const Directory& dir, PeFile& pe)
{
    if (dir.rva == 0)
        return;
    // Descriptors of 20 bytes, up to one that is all zero.
    for (std::size_t entry = r.offsetOf(dir.rva); r.ok; entry += 20)
    {
        const auto nameRva = r.at<std::uint32_t>(entry + 12);
        if (nameRva == 0)
            break;
        pe.importedDlls.push_back(r.textAt(r.offsetOf(nameRva)));
    }
}

PeResourceId resourceId(Reader& r, std::size_t resourceBase, std::uint32_t id)
{
    PeResourceId result;
    if ((id & 0x80000000u) == 0)
    {
        result.number = static_cast<std::uint16_t>(id);
        return result;
    }
    // A length-prefixed UTF-16 string.
    const std::size_t at = resourceBase + (id & 0x7FFFFFFFu);
    const auto length = r.at<std::uint16_t>(at);
    for (std::uint16_t i = 0; i < length && r.ok; ++i)
        result.text += static_cast<char16_t>(r.at<std::uint16_t>(at + 2 + 2 * i));
    return result;
}

// The entries (id, offset of what they point at, whether that is a directory)
// of the resource directory at `offset`.
struct Entry
{
    std::uint32_t id;
    std::uint32_t target;
};

std::vector<Entry> entries(Reader& r, std::size_t offset)
{
    const std::size_t count = r.at<std::uint16_t>(offset + 12) + r.at<std::uint16_t>(offset + 14);
    std::vector<Entry> list;
    for (std::size_t i = 0; i < count && r.ok; ++i)
        list.push_back(
            {r.at<std::uint32_t>(offset + 16 + 8 * i), r.at<std::uint32_t>(offset + 20 + 8 * i)});
    return list;
}

void readResources(Reader& r, const Directory& dir, PeFile& pe)
{
    if (dir.rva == 0)
        return;
    const std::size_t base = r.offsetOf(dir.rva);
    constexpr std::uint32_t kSubdirectory = 0x80000000u;
    // Three levels: type, name, language; the leaves are data entries.
    for (const Entry& type : entries(r, base))
    {
        if (!(type.target & kSubdirectory))
            return void(r.ok = false);
        for (const Entry& name : entries(r, base + (type.target & ~kSubdirectory)))
        {
            if (!(name.target & kSubdirectory))
                return void(r.ok = false);
            for (const Entry& language : entries(r, base + (name.target & ~kSubdirectory)))
            {
                if (language.target & kSubdirectory)
                    return void(r.ok = false);
                const std::size_t leaf = base + language.target;
                PeResource resource;
                resource.type = resourceId(r, base, type.id);
                resource.name = resourceId(r, base, name.id);
                resource.language = static_cast<std::uint16_t>(language.id);
                resource.data =
                    r.bytesAt(r.offsetOf(r.at<std::uint32_t>(leaf)), r.at<std::uint32_t>(leaf + 4));
                pe.resources.push_back(std::move(resource));
            }
        }
    }
}

} // namespace

std::optional<PeFile> readPeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    Reader r(std::vector<unsigned char>((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>()));
    if (r.at<std::uint16_t>(0) != 0x5A4D) // "MZ"
        return std::nullopt;
    const std::size_t header = r.at<std::uint32_t>(0x3C);
    if (r.at<std::uint32_t>(header) != 0x00004550) // "PE\0\0"
        return std::nullopt;
    PeFile pe;
    pe.machine = r.at<std::uint16_t>(header + 4);
    const std::size_t sectionCount = r.at<std::uint16_t>(header + 6);
    const std::size_t optionalSize = r.at<std::uint16_t>(header + 20);
    const std::size_t optional = header + 24;
    // PE32 (0x10B) or PE32+ (0x20B): the data directories sit at 96 or 112.
    const auto magic = r.at<std::uint16_t>(optional);
    if (magic != 0x10B && magic != 0x20B)
        return std::nullopt;
    const std::size_t directories = optional + (magic == 0x10B ? 96 : 112);
    const auto directoryCount = r.at<std::uint32_t>(directories - 4);
    auto directory = [&](std::uint32_t index)
    {
        Directory d;
        if (index < directoryCount)
        {
            d.rva = r.at<std::uint32_t>(directories + 8 * index);
            d.size = r.at<std::uint32_t>(directories + 8 * index + 4);
        }
        return d;
    };
    const std::size_t sectionTable = optional + optionalSize;
    for (std::size_t i = 0; i < sectionCount && r.ok; ++i)
    {
        const std::size_t s = sectionTable + 40 * i;
        r.sections.push_back({r.at<std::uint32_t>(s + 12), r.at<std::uint32_t>(s + 8),
                              r.at<std::uint32_t>(s + 20), r.at<std::uint32_t>(s + 16)});
    }
    readExports(r, directory(kExportDirectory), pe);
    readImports(r, directory(kImportDirectory), pe);
    readResources(r, directory(kResourceDirectory), pe);
    if (!r.ok)
        return std::nullopt;
    return pe;
}
