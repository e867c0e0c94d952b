#include "base/ustring.h"

#include <cstdio>

namespace Steinberg
{

namespace
{

constexpr char32_t kReplacement = 0xFFFD;

bool inBound(int32 index, int32 bound)
{
    return bound < 0 || index < bound;
}

bool isHighSurrogate(char32_t u)
{
    return u >= 0xD800 && u <= 0xDBFF;
}
bool isLowSurrogate(char32_t u)
{
    return u >= 0xDC00 && u <= 0xDFFF;
}

// Decodes one UTF-8 character at src[i]; advances i past it.
char32_t decodeUtf8(const char8* src, int32 srcBytes, int32& i)
{
    const auto byte = [&](int32 k) -> uint32
    {
        return inBound(k, srcBytes) ? static_cast<uint8>(src[k]) : 0u;
    };
    const uint32 lead = byte(i);
    int32 extra = 0;
    char32_t cp = 0;
    char32_t minimum = 0;
    if (lead < 0x80)
    {
        ++i;
        return lead;
    }
    else if ((lead & 0xE0) == 0xC0)
    {
        extra = 1, cp = lead & 0x1F, minimum = 0x80;
    }
    else if ((lead & 0xF0) == 0xE0)
    {
        extra = 2, cp = lead & 0x0F, minimum = 0x800;
    }
    else if ((lead & 0xF8) == 0xF0)
    {
        extra = 3, cp = lead & 0x07, minimum = 0x10000;
    }
    else
    {
        ++i;
        return kReplacement;
    }
    for (int32 k = 1; k <= extra; ++k)
    {
        const uint32 next = byte(i + k);
        if ((next & 0xC0) != 0x80)
        {
            i += k;
            return kReplacement;
        }
        cp = cp << 6 | (next & 0x3F);
    }
    i += extra + 1;
    if (cp < minimum || cp > 0x10FFFF || isHighSurrogate(cp) || isLowSurrogate(cp))
        return kReplacement;
    return cp;
}

char16 toUnit(char16 unit)
{
    return unit;
}

char16 toUnit(char8 ascii)
{
    return static_cast<char16>(static_cast<uint8>(ascii));
}

// Copies src up to its terminator, srcUnits units (-1: no limit) or the room
// before dst's terminator, whichever comes first, and terminates dst.
template <typename Unit>
int32 copyUnits(char16* dst, int32 dstSize, const Unit* src, int32 srcUnits)
{
    if (dst == nullptr || dstSize <= 0)
        return 0;
    int32 n = 0;
    if (src != nullptr)
    {
        for (; n < dstSize - 1 && inBound(n, srcUnits) && src[n] != 0; ++n)
            dst[n] = toUnit(src[n]);
    }
    dst[n] = 0;
    return n;
}

} // namespace

int32 strnlen16(const char16* text, int32 maxUnits)
{
    int32 length = 0;
    if (text != nullptr)
    {
        while (length < maxUnits && text[length] != 0)
            ++length;
    }
    return length;
}

int32 copyString16(char16* dst, int32 dstSize, const char16* src, int32 srcUnits)
{
    return copyUnits(dst, dstSize, src, srcUnits);
}

int32 widenAscii(char16* dst, int32 dstSize, const char8* src, int32 srcBytes)
{
    return copyUnits(dst, dstSize, src, srcBytes);
}

int32 utf16ToUtf8(char8* dst, int32 dstSize, const char16* src, int32 srcUnits)
{
    if (dst == nullptr || dstSize <= 0)
        return 0;
    int32 written = 0;
    for (int32 i = 0; src != nullptr && inBound(i, srcUnits) && src[i] != 0;)
    {
        char32_t cp = src[i++];
        if (isHighSurrogate(cp) && inBound(i, srcUnits) && isLowSurrogate(src[i]))
            cp = 0x10000 + ((cp - 0xD800) << 10) + (src[i++] - 0xDC00);
        else if (isHighSurrogate(cp) || isLowSurrogate(cp))
            cp = kReplacement;

        char8 bytes[4];
        int32 count;
        if (cp < 0x80)
        {
            bytes[0] = static_cast<char8>(cp);
            count = 1;
        }
        else if (cp < 0x800)
        {
            bytes[0] = static_cast<char8>(0xC0 | (cp >> 6));
            bytes[1] = static_cast<char8>(0x80 | (cp & 0x3F));
            count = 2;
        }
        else if (cp < 0x10000)
        {
            bytes[0] = static_cast<char8>(0xE0 | (cp >> 12));
            bytes[1] = static_cast<char8>(0x80 | ((cp >> 6) & 0x3F));
            bytes[2] = static_cast<char8>(0x80 | (cp & 0x3F));
            count = 3;
        }
        else
        {
            bytes[0] = static_cast<char8>(0xF0 | (cp >> 18));
            bytes[1] = static_cast<char8>(0x80 | ((cp >> 12) & 0x3F));
            bytes[2] = static_cast<char8>(0x80 | ((cp >> 6) & 0x3F));
            bytes[3] = static_cast<char8>(0x80 | (cp & 0x3F));
            count = 4;
        }
        if (written + count > dstSize - 1)
            break;
        for (int32 k = 0; k < count; ++k)
            dst[written++] = bytes[k];
    }
    dst[written] = 0;
    return written;
}

int32 utf8ToUtf16(char16* dst, int32 dstSize, const char8* src, int32 srcBytes)
{
    if (dst == nullptr || dstSize <= 0)
        return 0;
    int32 written = 0;
    for (int32 i = 0; src != nullptr && inBound(i, srcBytes) && src[i] != 0;)
    {
        const char32_t cp = decodeUtf8(src, srcBytes, i);
        if (cp < 0x10000)
        {
            if (written + 1 > dstSize - 1)
                break;
            dst[written++] = static_cast<char16>(cp);
        }
        else
        {
            if (written + 2 > dstSize - 1)
                break;
            dst[written++] = static_cast<char16>(0xD800 + ((cp - 0x10000) >> 10));
            dst[written++] = static_cast<char16>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        }
    }
    dst[written] = 0;
    return written;
}

bool isSameText(const char16* a, const char16* b, int32 maxUnits)
{
    const int32 length = strnlen16(a, maxUnits);
    if (strnlen16(b, maxUnits) != length)
        return false;
    for (int32 i = 0; i < length; ++i)
    {
        if (a[i] != b[i])
            return false;
    }
    return true;
}

bool isSameText(const char16* a, const char8* ascii, int32 maxUnits)
{
    const int32 length = strnlen16(a, maxUnits);
    int32 i = 0;
    for (; i < length; ++i)
    {
        if (ascii == nullptr || ascii[i] == 0 || a[i] != toUnit(ascii[i]))
            return false;
    }
    return ascii == nullptr || i == maxUnits || ascii[i] == 0;
}

UString& UString::assign(const char16* src, int32 srcSize)
{
    copyString16(thisBuffer, thisSize, src, srcSize);
    return *this;
}

UString& UString::fromAscii(const char8* src, int32 srcSize)
{
    widenAscii(thisBuffer, thisSize, src, srcSize);
    return *this;
}

bool UString::toAscii(char8* dst, int32 dstSize) const
{
    if (dst == nullptr || dstSize <= 0)
        return false;
    const int32 length = getLength();
    int32 n = 0;
    for (; n < length && n < dstSize - 1; ++n)
        dst[n] = thisBuffer[n] < 0x80 ? static_cast<char8>(thisBuffer[n]) : '?';
    dst[n] = 0;
    return n == length;
}

bool UString::printFloat(double value, int32 precision)
{
    if (thisSize == 0)
        return false;
    precision = precision < 0 ? 0 : (precision > 16 ? 16 : precision);
    // Room for any double with 16 decimals: sign, 309 digits, point, decimals.
    char8 text[352];
    const int length = std::snprintf(text, sizeof text, "%.*f", static_cast<int>(precision), value);
    return length >= 0 && widenAscii(thisBuffer, thisSize, text) == length;
}

} // namespace Steinberg
