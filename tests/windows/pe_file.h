// A reader for the parts of a Windows PE file (DLL) that a host and Windows
// look at: the machine, the export table, the imported DLLs and the
// resources. Every offset is checked against the file; anything that does
// not fit makes the file unreadable.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct PeExport
{
    std::string name;
    std::uint32_t ordinal;
    bool operator==(const PeExport&) const = default;
};

// A resource's type and name are either a number or a string.
struct PeResourceId
{
    std::uint16_t number = 0;
    std::u16string text;
    bool isText() const { return !text.empty(); }
};

struct PeResource
{
    PeResourceId type;
    PeResourceId name;
    std::uint16_t language = 0;
    std::vector<unsigned char> data;
};

struct PeFile
{
    std::uint16_t machine = 0;
    // The library name that the export table gives.
    std::string exportName;
    // In the order of the export name table.
    std::vector<PeExport> exports;
    std::vector<std::string> importedDlls;
    // In the order of the resource directory: by type, name and language.
    std::vector<PeResource> resources;
};

// Nothing when the file cannot be read or is not a PE file that fits.
std::optional<PeFile> readPeFile(const std::string& path);
