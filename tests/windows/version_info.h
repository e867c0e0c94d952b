// The contents of a version resource (VS_VERSIONINFO): the fixed part and
// the text part as Windows' version API reads them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct VersionInfo
{
    // VS_FIXEDFILEINFO, field by field.
    std::uint32_t signature = 0;
    std::uint32_t structVersion = 0;
    std::uint32_t fileVersionMS = 0;
    std::uint32_t fileVersionLS = 0;
    std::uint32_t productVersionMS = 0;
    std::uint32_t productVersionLS = 0;
    std::uint32_t fileFlagsMask = 0;
    std::uint32_t fileFlags = 0;
    std::uint32_t fileOS = 0;
    std::uint32_t fileType = 0;
    std::uint32_t fileSubtype = 0;
    std::uint32_t fileDateMS = 0;
    std::uint32_t fileDateLS = 0;

    // The StringFileInfo blocks by name, each with its keys and values in order.
    std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>>
        stringTables;
    // VarFileInfo's Translation: (language, code page) pairs.
    std::vector<std::pair<std::uint16_t, std::uint16_t>> translations;
};

// Nothing when the bytes are not a version resource that fits.
std::optional<VersionInfo> parseVersionInfo(const std::vector<unsigned char>& bytes);
