// String: an owned UTF-16 text with the forgiving number scan that
// parameter text conversions use.
#pragma once

#include "base/ustring.h"
#include "pluginterfaces/base/ftypes.h"

#include <string>

namespace Steinberg
{

// Reads a decimal floating-point number at the start of `text`, as C's
// "%lf" does in the "C" locale: leading white space, an optional sign,
// digits with an optional point, an optional exponent. With scanToEnd, a
// failed read is retried one character further on, up to the end of the
// text, so the first number anywhere in the text is found ("dB 6" gives 6).
//
// The spellings "inf", "infinity" and "nan" and hexadecimal forms are not
// numbers here: a parameter value must never become NaN, and the texts a
// host offers are decimal. A number too large for a double gives +-infinity
// and one too small gives +-0, as C's reading does; callers clamp.
// Returns false, leaving `value` untouched, when no number is found.
bool scanFloat(const char8* text, double& value, bool scanToEnd = true);

class String
{
public:
    String() = default;
    // Copies a UTF-16 text up to its terminator, at most maxUnits units.
    explicit String(const char16* text, int32 maxUnits = kString128Units);
    // Widens an ASCII text.
    explicit String(const char8* ascii);

    int32 length() const { return static_cast<int32>(text.size()); }
    bool isEmpty() const { return text.empty(); }
    const char16* text16() const { return text.c_str(); }

    // 0 for an index past the end.
    char16 getChar16(uint32 index) const;
    // False for an index past the end.
    bool setChar16(uint32 index, char16 c);
    // Index of the first c, or -1.
    int32 findFirst(char16 c) const;

    // The text as UTF-8.
    std::string toMultiByte() const;

    // scanFloat of the text from unit `offset` on.
    bool scanFloat(double& value, uint32 offset = 0, bool scanToEnd = true) const;

private:
    std::u16string text;
};

} // namespace Steinberg
