#include "base/fstring.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace Steinberg
{

namespace
{

bool isSpace(char8 c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
bool isDigit(char8 c)
{
    return c >= '0' && c <= '9';
}

// Power of ten of the first significant digit of the decimal number with
// mantissa [begin, end) (digits and at most one point) and the given exponent.
// Only tells overflow from underflow, so a saturated exponent is good enough.
int64 leadingPower(const char8* begin, const char8* end, int64 exponent)
{
    int64 integerDigits = 0;
    int64 index = 0;
    int64 firstNonZero = -1;
    bool beforePoint = true;
    for (const char8* p = begin; p < end; ++p)
    {
        if (*p == '.')
        {
            beforePoint = false;
            continue;
        }
        if (beforePoint)
            ++integerDigits;
        if (*p != '0' && firstNonZero < 0)
            firstNonZero = index;
        ++index;
    }
    return firstNonZero < 0 ? 0 : integerDigits - 1 - firstNonZero + exponent;
}

// UTF-8 of `units` UTF-16 units.
std::string toUtf8(const char16* text, int32 units)
{
    // A UTF-16 unit needs at most 3 UTF-8 bytes (a pair needs 4 for 2 units).
    std::string bytes(static_cast<std::string::size_type>(units) * 3 + 1, '\0');
    const int32 written = utf16ToUtf8(bytes.data(), static_cast<int32>(bytes.size()), text, units);
    bytes.resize(static_cast<std::string::size_type>(written));
    return bytes;
}

// One "%lf"-like read at `p`.
bool readFloat(const char8* p, double& value)
{
    while (isSpace(*p))
        ++p;
    const bool negative = *p == '-';
    if (*p == '+' || *p == '-')
        ++p;
    const char8* begin = p;
    int digits = 0;
    while (isDigit(*p))
        ++p, ++digits;
    if (*p == '.')
    {
        ++p;
        while (isDigit(*p))
            ++p, ++digits;
    }
    if (digits == 0)
        return false;
    const char8* mantissaEnd = p;
    int64 exponent = 0;
    if (*p == 'e' || *p == 'E')
    {
        const char8* e = p + 1;
        const bool negativeExponent = *e == '-';
        if (*e == '+' || *e == '-')
            ++e;
        if (isDigit(*e))
        {
            while (isDigit(*e))
            {
                if (exponent < 100000)
                    exponent = exponent * 10 + (*e - '0');
                ++e;
            }
            if (negativeExponent)
                exponent = -exponent;
            p = e;
        }
    }

    double magnitude = 0.0;
    const std::from_chars_result result =
        std::from_chars(begin, p, magnitude, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range)
        magnitude = leadingPower(begin, mantissaEnd, exponent) > 0 ? HUGE_VAL : 0.0;
    else if (result.ec != std::errc() || result.ptr != p)
        return false;
    value = negative ? -magnitude : magnitude;
    return true;
}

} // namespace

bool scanFloat(const char8* text, double& value, bool scanToEnd)
{
    if (text == nullptr)
        return false;
    for (const char8* p = text; *p != 0; ++p)
    {
        if (readFloat(p, value))
            return true;
        if (!scanToEnd)
            break;
    }
    return false;
}

String::String(const char16* source, int32 maxUnits)
    : text(source != nullptr ? source : u"", strnlen16(source, maxUnits))
{
}

String::String(const char8* ascii)
{
    for (const char8* p = ascii; p != nullptr && *p != 0; ++p)
        text.push_back(static_cast<char16>(static_cast<uint8>(*p)));
}

char16 String::getChar16(uint32 index) const
{
    return index < text.size() ? text[index] : char16(0);
}

bool String::setChar16(uint32 index, char16 c)
{
    if (index >= text.size())
        return false;
    text[index] = c;
    return true;
}

int32 String::findFirst(char16 c) const
{
    const std::u16string::size_type at = text.find(c);
    return at == std::u16string::npos ? -1 : static_cast<int32>(at);
}

std::string String::toMultiByte() const
{
    return toUtf8(text.c_str(), length());
}

bool String::scanFloat(double& value, uint32 offset, bool scanToEnd) const
{
    if (offset >= text.size())
        return false;
    const std::string bytes = toUtf8(text.c_str() + offset, length() - static_cast<int32>(offset));
    return Steinberg::scanFloat(bytes.c_str(), value, scanToEnd);
}

} // namespace Steinberg
