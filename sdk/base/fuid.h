// FUID: a 16-byte class or interface ID as a value type.
//
// Built from the four 32-bit words of the text form; the bytes follow the
// platform order of INLINE_UID, the words and the text are the same on every
// platform. Only the TUID crosses an interface; FUID stays on our side.
#pragma once

#include "pluginterfaces/base/funknown.h"

namespace Steinberg
{

class FUID
{
public:
    FUID()
        : data{}
    {
    }
    FUID(uint32 l1, uint32 l2, uint32 l3, uint32 l4) { from4Int(l1, l2, l3, l4); }
    // Copies the 16 bytes; a null uid gives the all-zero ID.
    explicit FUID(const TUID uid);

    static FUID fromTUID(const TUID uid) { return FUID(uid); }

    // False for the all-zero ID.
    bool isValid() const;

    void from4Int(uint32 l1, uint32 l2, uint32 l3, uint32 l4);
    void to4Int(uint32& l1, uint32& l2, uint32& l3, uint32& l4) const;
    uint32 getLong1() const;
    uint32 getLong2() const;
    uint32 getLong3() const;
    uint32 getLong4() const;

    void toTUID(TUID result) const;
    const TUID& toTUID() const { return data; }
    operator const TUID&() const { return data; }

    // The 32-hex-digit text form, upper case: 33 bytes including the terminator.
    void toString(char8* string) const;
    // Reads exactly 32 hex digits (either case); false leaves the ID unchanged.
    bool fromString(const char8* string);
    // "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}": 39 bytes including the terminator.
    void toRegistryString(char8* string) const;

    bool operator==(const FUID& other) const;
    bool operator==(const TUID other) const;
    bool operator<(const FUID& other) const;

private:
    TUID data;
};

} // namespace Steinberg

// The four words of an FUID, for INLINE_UID and class registration macros.
#define INLINE_UID_FROM_FUID(x) (x).getLong1(), (x).getLong2(), (x).getLong3(), (x).getLong4()
