#pragma once

#include "pluginterfaces/base/ftypes.h"

#include <string>

namespace ferrovane::host
{

// UTF-16 text from an interface (up to its first 0 unit, at most maxUnits)
// as UTF-8 for the terminal.
std::string toUtf8(const Steinberg::char16* text, Steinberg::int32 maxUnits);

// UTF-8 from the command line as UTF-16; data() ends with a 0 unit.
std::u16string toUtf16(const std::string& text);

// Fixed-size 8-bit text from a struct field, up to its first 0 byte.
template <std::size_t N>
std::string fieldText(const Steinberg::char8 (&field)[N])
{
    std::size_t length = 0;
    while (length < N && field[length] != 0)
        ++length;
    return std::string(field, length);
}

} // namespace ferrovane::host
