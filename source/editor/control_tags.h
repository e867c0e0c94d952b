// The editor's control tags, four-character codes read from the most
// significant byte down, and the parameter that each control edits.
#pragma once

#include "parameter_ids.h"

#include <optional>

namespace ferrovane
{

constexpr long fourCharCode(const char (&code)[5])
{
    return static_cast<long>(static_cast<unsigned long>(static_cast<unsigned char>(code[0])) << 24 |
                             static_cast<unsigned long>(static_cast<unsigned char>(code[1])) << 16 |
                             static_cast<unsigned long>(static_cast<unsigned char>(code[2])) << 8 |
                             static_cast<unsigned long>(static_cast<unsigned char>(code[3])));
}

} // namespace ferrovane

namespace Steinberg::Vst
{

inline constexpr long kDriveTag = ferrovane::fourCharCode("Driv");
inline constexpr long kHQTag = ferrovane::fourCharCode("HQBT");
inline constexpr long kBWTag = ferrovane::fourCharCode("BWBT");

} // namespace Steinberg::Vst

namespace ferrovane
{

// The parameter of the control with `tag`; none for a tag not in the table.
constexpr std::optional<Steinberg::Vst::ParamID> parameterForTag(long tag)
{
    using namespace Steinberg::Vst;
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

} // namespace ferrovane
