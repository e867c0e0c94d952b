#include "base/fuid.h"

#include <cstdio>
#include <cstring>

namespace Steinberg
{

namespace
{

uint8 byteAt(const TUID data, int index)
{
    return static_cast<uint8>(data[index]);
}

// A word from four stored bytes, the first the most significant.
uint32 bigEndianWord(const TUID data, int first)
{
    return static_cast<uint32>(byteAt(data, first)) << 24 |
           static_cast<uint32>(byteAt(data, first + 1)) << 16 |
           static_cast<uint32>(byteAt(data, first + 2)) << 8 |
           static_cast<uint32>(byteAt(data, first + 3));
}

int hexValue(char8 c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

} // namespace

bool FUID::isValid() const
{
    for (const int8 b : data)
    {
        if (b != 0)
            return true;
    }
    return false;
}

void FUID::from4Int(uint32 l1, uint32 l2, uint32 l3, uint32 l4)
{
    const TUID bytes = INLINE_UID(l1, l2, l3, l4);
    std::memcpy(data, bytes, sizeof(TUID));
}

void FUID::to4Int(uint32& l1, uint32& l2, uint32& l3, uint32& l4) const
{
    l1 = getLong1();
    l2 = getLong2();
    l3 = getLong3();
    l4 = getLong4();
}

uint32 FUID::getLong1() const
{
#if COM_COMPATIBLE
    return static_cast<uint32>(byteAt(data, 3)) << 24 | static_cast<uint32>(byteAt(data, 2)) << 16 |
           static_cast<uint32>(byteAt(data, 1)) << 8 | static_cast<uint32>(byteAt(data, 0));
#else
    return bigEndianWord(data, 0);
#endif
}

uint32 FUID::getLong2() const
{
#if COM_COMPATIBLE
    return static_cast<uint32>(byteAt(data, 5)) << 24 | static_cast<uint32>(byteAt(data, 4)) << 16 |
           static_cast<uint32>(byteAt(data, 7)) << 8 | static_cast<uint32>(byteAt(data, 6));
#else
    return bigEndianWord(data, 4);
#endif
}

uint32 FUID::getLong3() const
{
    return bigEndianWord(data, 8);
}

uint32 FUID::getLong4() const
{
    return bigEndianWord(data, 12);
}

FUID::FUID(const TUID uid)
    : data{}
{
    if (uid != nullptr)
        std::memcpy(data, uid, sizeof(TUID));
}

void FUID::toTUID(TUID result) const
{
    if (result != nullptr)
        std::memcpy(result, data, sizeof(TUID));
}

void FUID::toString(char8* string) const
{
    if (string != nullptr)
        std::snprintf(string, 33, "%08X%08X%08X%08X", getLong1(), getLong2(), getLong3(),
                      getLong4());
}

bool FUID::fromString(const char8* string)
{
    if (string == nullptr)
        return false;
    uint32 words[4] = {};
    for (int i = 0; i < 32; ++i)
    {
        const int digit = hexValue(string[i]);
        if (digit < 0)
            return false;
        words[i / 8] = words[i / 8] << 4 | static_cast<uint32>(digit);
    }
    if (string[32] != 0)
        return false;
    from4Int(words[0], words[1], words[2], words[3]);
    return true;
}

void FUID::toRegistryString(char8* string) const
{
    if (string == nullptr)
        return;
    const uint32 l2 = getLong2();
    const uint32 l3 = getLong3();
    std::snprintf(string, 39, "{%08X-%04X-%04X-%04X-%04X%08X}", getLong1(), l2 >> 16, l2 & 0xFFFF,
                  l3 >> 16, l3 & 0xFFFF, getLong4());
}

bool FUID::operator==(const FUID& other) const
{
    return std::memcmp(data, other.data, sizeof(TUID)) == 0;
}

bool FUID::operator==(const TUID other) const
{
    return iidEqual(data, other);
}

bool FUID::operator<(const FUID& other) const
{
    return std::memcmp(data, other.data, sizeof(TUID)) < 0;
}

} // namespace Steinberg
