// UTF-16 text helpers for the String128 buffers that cross the interfaces.
//
// Every function is bounded: it reads at most the given number of source
// units, writes at most dstSize - 1 units plus a terminating 0 (when
// dstSize > 0), and treats a null pointer as the empty text. A text ends at
// its first 0 unit or at its bound, whichever comes first.
#pragma once

#include "pluginterfaces/base/ftypes.h"
#include "pluginterfaces/vst/vsttypes.h"

#include <type_traits>

namespace Steinberg
{

// The units of a Vst::String128, terminator included.
inline constexpr int32 kString128Units = static_cast<int32>(std::extent_v<Vst::String128>);

// Length of a UTF-16 text, at most maxUnits.
int32 strnlen16(const char16* text, int32 maxUnits);

// Copies a UTF-16 text (at most srcUnits units; -1: up to its terminator).
// Returns the number of units written, without the terminator.
int32 copyString16(char16* dst, int32 dstSize, const char16* src, int32 srcUnits = -1);

// Widens 8-bit text unit by unit (ASCII, and Latin-1 beyond it).
// Returns the number of units written, without the terminator.
int32 widenAscii(char16* dst, int32 dstSize, const char8* src, int32 srcBytes = -1);

// UTF-16 to UTF-8. A character that does not fit whole is left out, with all
// that follow; an unpaired surrogate becomes U+FFFD. Returns the bytes
// written, without the terminator.
int32 utf16ToUtf8(char8* dst, int32 dstSize, const char16* src, int32 srcUnits = kString128Units);

// UTF-8 to UTF-16, with the same rules; malformed bytes become U+FFFD.
int32 utf8ToUtf16(char16* dst, int32 dstSize, const char8* src, int32 srcBytes = -1);

// Case-sensitive comparison of complete texts, unit for unit up to the
// terminator, each text bounded by maxUnits. The 8-bit form compares with the
// widened ASCII text.
bool isSameText(const char16* a, const char16* b, int32 maxUnits = kString128Units);
bool isSameText(const char16* a, const char8* ascii, int32 maxUnits = kString128Units);

// A view on a caller's UTF-16 buffer of `size` units.
class UString
{
public:
    UString(char16* buffer, int32 size)
        : thisBuffer(buffer)
        , thisSize(buffer != nullptr && size > 0 ? size : 0)
    {
    }

    int32 getSize() const { return thisSize; }
    operator const char16*() const { return thisBuffer; }

    int32 getLength() const { return strnlen16(thisBuffer, thisSize); }

    UString& assign(const char16* src, int32 srcSize = -1);
    UString& fromAscii(const char8* src, int32 srcSize = -1);
    // Writes the text as 8-bit; units beyond ASCII become '?'. False if it had to be cut.
    bool toAscii(char8* dst, int32 dstSize) const;
    // "%.*f" with the given number of decimals (clamped to 0..16), cut to fit.
    bool printFloat(double value, int32 precision = 4);

private:
    char16* thisBuffer;
    int32 thisSize;
};

// A UString with its own buffer of N units.
template <int32 N>
class UStringBuffer : public UString
{
public:
    UStringBuffer()
        : UString(buffer, N)
    {
    }
    explicit UStringBuffer(const char8* ascii)
        : UString(buffer, N)
    {
        fromAscii(ascii);
    }
    explicit UStringBuffer(const char16* text)
        : UString(buffer, N)
    {
        assign(text);
    }
    UStringBuffer(const UStringBuffer& other)
        : UString(buffer, N)
    {
        assign(other.buffer);
    }
    UStringBuffer& operator=(const UStringBuffer& other)
    {
        assign(other.buffer);
        return *this;
    }

private:
    char16 buffer[N] = {};
};

using UString128 = UStringBuffer<kString128Units>;

} // namespace Steinberg
