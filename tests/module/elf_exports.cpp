#include "elf_exports.h"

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

} // namespace

std::optional<std::vector<std::string>> exportedSymbols(const std::string& libraryPath)
{
    std::ifstream in(libraryPath, std::ios::binary);
    std::vector<char> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Elf64_Ehdr header{};
    if (!readAt(file, 0, header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_ident[EI_CLASS] != ELFCLASS64)
        return std::nullopt;

    std::vector<Elf64_Shdr> sections(header.e_shnum);
    for (std::size_t i = 0; i < sections.size(); ++i)
    {
        if (!readAt(file, header.e_shoff + i * header.e_shentsize, sections[i]))
            return std::nullopt;
    }
    auto dynsym = std::find_if(sections.begin(), sections.end(),
                               [](const Elf64_Shdr& s) { return s.sh_type == SHT_DYNSYM; });
    if (dynsym == sections.end() || dynsym->sh_link >= sections.size() || dynsym->sh_entsize == 0)
        return std::nullopt;
    const Elf64_Shdr& strings = sections[dynsym->sh_link];

    std::vector<std::string> names;
    for (std::size_t i = 0; i < dynsym->sh_size / dynsym->sh_entsize; ++i)
    {
        Elf64_Sym symbol{};
        if (!readAt(file, dynsym->sh_offset + i * dynsym->sh_entsize, symbol))
            return std::nullopt;
        const unsigned binding = ELF64_ST_BIND(symbol.st_info);
        if (symbol.st_shndx == SHN_UNDEF ||
            (binding != STB_GLOBAL && binding != STB_WEAK && binding != STB_GNU_UNIQUE))
            continue;
        if (symbol.st_name >= strings.sh_size || strings.sh_offset + symbol.st_name >= file.size())
            return std::nullopt;
        const char* name = file.data() + strings.sh_offset + symbol.st_name;
        names.emplace_back(name, strnlen(name, file.size() - (strings.sh_offset + symbol.st_name)));
    }
    std::sort(names.begin(), names.end());
    return names;
}
