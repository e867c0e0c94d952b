// The editor's control tags, four-character codes read from the most
// significant byte down, and the parameter that each control edits.
#pragma once

#include "parameter_ids.h"

#include <optional>

namespace Steinberg::Vst
{

constexpr long fourCharCode(const char (&code)[5])
{
    return static_cast<long>(static_cast<unsigned long>(static_cast<unsigned char>(code[0])) << 24 |
                             static_cast<unsigned long>(static_cast<unsigned char>(code[1])) << 16 |
                             static_cast<unsigned long>(static_cast<unsigned char>(code[2])) << 8 |
                             static_cast<unsigned long>(static_cast<unsigned char>(code[3])));
}

inline constexpr long kDriveTag = fourCharCode("Driv");
inline constexpr long kHQTag = fourCharCode("HQBT");
inline constexpr long kBWTag = fourCharCode("BWBT");

// The parameter of the control with `tag`; none for a tag not in the table.
constexpr std::optional<ParamID> parameterForTag(long tag)
{
    switch (tag)
    {
    case kDriveTag:
        return kDriveId;
    case kHQTag:
        return kHQId;
    case kBWTag:
        return kBWId;
    default:
        return std::nullopt;
    }
}

} // namespace Steinberg::Vst
