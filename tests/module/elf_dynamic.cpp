#include "elf_dynamic.h"

#include <elf.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

namespace
{

template <typename T>
bool readAt(const std::vector<char>& file, std::size_t offset, T& out)
{
    if (offset > file.size() || file.size() - offset < sizeof(T))
        return false;
    std::memcpy(&out, file.data() + offset, sizeof(T));
    return true;
}

// The file's bytes and section headers.
struct ElfFile
{
    std::vector<char> bytes;
    std::vector<Elf64_Shdr> sections;

    const Elf64_Shdr* section(Elf64_Word type) const
    {
        auto found = std::find_if(sections.begin(), sections.end(),
                                  [type](const Elf64_Shdr& s) { return s.sh_type == type; });
        return found == sections.end() ? nullptr : &*found;
    }

    // The string at `offset` in the string table that `owner` links to.
    std::optional<std::string> string(const Elf64_Shdr& owner, std::size_t offset) const
    {
        if (owner.sh_link >= sections.size())
            return std::nullopt;
        const Elf64_Shdr& strings = sections[owner.sh_link];
        if (offset >= strings.sh_size || strings.sh_offset + offset >= bytes.size())
            return std::nullopt;
        const char* text = bytes.data() + strings.sh_offset + offset;
        return std::string(text, strnlen(text, bytes.size() - (strings.sh_offset + offset)));
    }
};

std::optional<ElfFile> readElf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    ElfFile elf{{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}, {}};
    Elf64_Ehdr header{};
    if (!readAt(elf.bytes, 0, header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_ident[EI_CLASS] != ELFCLASS64)
        return std::nullopt;
    elf.sections.resize(header.e_shnum);
    for (std::size_t i = 0; i < elf.sections.size(); ++i)
    {
        if (!readAt(elf.bytes, header.e_shoff + i * header.e_shentsize, elf.sections[i]))
            return std::nullopt;
    }
    return elf;
}

} // namespace

std::optional<std::vector<std::string>> exportedSymbols(const std::string& libraryPath)
{
    const auto elf = readElf(libraryPath);
    const Elf64_Shdr* dynsym = elf ? elf->section(SHT_DYNSYM) : nullptr;
    if (dynsym == nullptr || dynsym->sh_entsize == 0)
        return std::nullopt;

    std::vector<std::string> names;
    for (std::size_t i = 0; i < dynsym->sh_size / dynsym->sh_entsize; ++i)
    {
        Elf64_Sym symbol{};
        if (!readAt(elf->bytes, dynsym->sh_offset + i * dynsym->sh_entsize, symbol))
            return std::nullopt;
        const unsigned binding = ELF64_ST_BIND(symbol.st_info);
        if (symbol.st_shndx == SHN_UNDEF ||
            (binding != STB_GLOBAL && binding != STB_WEAK && binding != STB_GNU_UNIQUE))
            continue;
        auto name = elf->string(*dynsym, symbol.st_name);
        if (!name)
            return std::nullopt;
        names.push_back(std::move(*name));
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::optional<std::vector<std::string>> neededLibraries(const std::string& libraryPath)
{
    const auto elf = readElf(libraryPath);
    const Elf64_Shdr* dynamic = elf ? elf->section(SHT_DYNAMIC) : nullptr;
    if (dynamic == nullptr || dynamic->sh_entsize == 0)
        return std::nullopt;

    std::vector<std::string> names;
    for (std::size_t i = 0; i < dynamic->sh_size / dynamic->sh_entsize; ++i)
    {
        Elf64_Dyn entry{};
        if (!readAt(elf->bytes, dynamic->sh_offset + i * dynamic->sh_entsize, entry))
            return std::nullopt;
        if (entry.d_tag == DT_NULL)
            break;
        if (entry.d_tag != DT_NEEDED)
            continue;
        auto name = elf->string(*dynamic, entry.d_un.d_val);
        if (!name)
            return std::nullopt;
        names.push_back(std::move(*name));
    }
    return names;
}
