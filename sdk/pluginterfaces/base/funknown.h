// FUnknown, interface IDs and result codes.
#pragma once

#include "pluginterfaces/base/ftypes.h"

#include <cstring>

namespace Steinberg
{

// A class or interface ID: 16 bytes. As a parameter it decays to a pointer.
using TUID = int8[16];

// Result codes: COM HRESULTs on Windows, small integers elsewhere.
#if COM_COMPATIBLE
enum : int32
{
    kNoInterface = static_cast<int32>(0x80004002u),
    kResultOk = 0,
    kResultTrue = kResultOk,
    kResultFalse = 1,
    kInvalidArgument = static_cast<int32>(0x80070057u),
    kNotImplemented = static_cast<int32>(0x80004001u),
    kInternalError = static_cast<int32>(0x80004005u),
    kNotInitialized = static_cast<int32>(0x8000FFFFu),
    kOutOfMemory = static_cast<int32>(0x8007000Eu),
};
#else
enum : int32
{
    kNoInterface = -1,
    kResultOk = 0,
    kResultTrue = kResultOk,
    kResultFalse = 1,
    kInvalidArgument = 2,
    kNotImplemented = 3,
    kInternalError = 4,
    kNotInitialized = 5,
    kOutOfMemory = 6,
};
#endif

// Byte n (0..3, most significant first) of a 32-bit word, as a TUID element.
#define SMTG_UID_BYTE(word, n)                                                                     \
    static_cast<::Steinberg::int8>((static_cast<::Steinberg::uint32>(word) >> (24 - 8 * (n))) &    \
                                   0xFFu)

// The 16 bytes of an ID written as four 32-bit words, in the byte order of
// the platform: on Windows the first eight bytes are the GUID fields Data1,
// Data2 and Data3 in little-endian order; elsewhere all words are stored
// most significant byte first. The text form is the same everywhere.
#if COM_COMPATIBLE
#define SMTG_INLINE_UID_WORDS(l1, l2, l3, l4)                                                      \
    {                                                                                              \
        SMTG_UID_BYTE(l1, 3), SMTG_UID_BYTE(l1, 2), SMTG_UID_BYTE(l1, 1), SMTG_UID_BYTE(l1, 0),    \
            SMTG_UID_BYTE(l2, 1), SMTG_UID_BYTE(l2, 0), SMTG_UID_BYTE(l2, 3),                      \
            SMTG_UID_BYTE(l2, 2), SMTG_UID_BYTE(l3, 0), SMTG_UID_BYTE(l3, 1),                      \
            SMTG_UID_BYTE(l3, 2), SMTG_UID_BYTE(l3, 3), SMTG_UID_BYTE(l4, 0),                      \
            SMTG_UID_BYTE(l4, 1), SMTG_UID_BYTE(l4, 2), SMTG_UID_BYTE(l4, 3)                       \
    }
#else
#define SMTG_INLINE_UID_WORDS(l1, l2, l3, l4)                                                      \
    {                                                                                              \
        SMTG_UID_BYTE(l1, 0), SMTG_UID_BYTE(l1, 1), SMTG_UID_BYTE(l1, 2), SMTG_UID_BYTE(l1, 3),    \
            SMTG_UID_BYTE(l2, 0), SMTG_UID_BYTE(l2, 1), SMTG_UID_BYTE(l2, 2),                      \
            SMTG_UID_BYTE(l2, 3), SMTG_UID_BYTE(l3, 0), SMTG_UID_BYTE(l3, 1),                      \
            SMTG_UID_BYTE(l3, 2), SMTG_UID_BYTE(l3, 3), SMTG_UID_BYTE(l4, 0),                      \
            SMTG_UID_BYTE(l4, 1), SMTG_UID_BYTE(l4, 2), SMTG_UID_BYTE(l4, 3)                       \
    }
#endif
// Variadic so that the four words may come from a macro such as INLINE_UID_FROM_FUID.
#define INLINE_UID(...) SMTG_INLINE_UID_WORDS(__VA_ARGS__)

// Defines a named TUID variable: DECLARE_UID(kMyClassId, 0x..., 0x..., 0x..., 0x...);
#define DECLARE_UID(name, l1, l2, l3, l4) ::Steinberg::TUID name = INLINE_UID(l1, l2, l3, l4)

// True when both point at the same 16 bytes. Null never equals anything.
inline bool iidEqual(const void* iid1, const void* iid2)
{
    return iid1 != nullptr && iid2 != nullptr && std::memcmp(iid1, iid2, sizeof(TUID)) == 0;
}

namespace FUnknownPrivate
{
using ::Steinberg::iidEqual;
}

// The base of every interface (COM's IUnknown on Windows).
//
// Interfaces are pure abstract classes: no data, no virtual destructor, one
// base, methods in ABI order. Each carries its ID as `Name::iid`.
class FUnknown
{
public:
    virtual tresult PLUGIN_API queryInterface(const TUID _iid, void** obj) = 0;
    virtual uint32 PLUGIN_API addRef() = 0;
    virtual uint32 PLUGIN_API release() = 0;

    static constexpr TUID iid = INLINE_UID(0x00000000, 0x00000000, 0xC0000000, 0x00000046);
};

// One line of a queryInterface implementation: answers InterfaceName when
// `iid` equals InterfaceIID. Use inside a member function of the implementing
// class, whose addRef must be unambiguous there.
#define QUERY_INTERFACE(iid, obj, InterfaceIID, InterfaceName)                                     \
    if (::Steinberg::iidEqual(iid, InterfaceIID))                                                  \
    {                                                                                              \
        addRef();                                                                                  \
        *(obj) = static_cast<InterfaceName*>(this);                                                \
        return ::Steinberg::kResultOk;                                                             \
    }

} // namespace Steinberg
