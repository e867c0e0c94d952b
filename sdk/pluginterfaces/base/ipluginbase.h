// IPluginBase and the class factory interfaces with their info structs.
// These structs hold only members of 4 bytes or less and keep the
// compiler's default packing, as hosts expect.
#pragma once

#include "pluginterfaces/base/funknown.h"

namespace Steinberg
{

// Bounded copies used by the info structs' constructors: the destination
// always ends with a 0 and a longer source is cut off.
namespace InfoText
{
inline void copy(char8* dst, const char8* src, int32 dstSize)
{
    int32 i = 0;
    if (src != nullptr)
    {
        for (; i < dstSize - 1 && src[i] != 0; ++i)
            dst[i] = src[i];
    }
    for (; i < dstSize; ++i)
        dst[i] = 0;
}

// Widens 8-bit text unit by unit (the info texts are ASCII).
inline void widen(char16* dst, const char8* src, int32 dstSize)
{
    int32 i = 0;
    if (src != nullptr)
    {
        for (; i < dstSize - 1 && src[i] != 0; ++i)
            dst[i] = static_cast<char16>(static_cast<uint8>(src[i]));
    }
    for (; i < dstSize; ++i)
        dst[i] = 0;
}
} // namespace InfoText

// Implemented by the component and the controller: called by the host first
// and last.
class IPluginBase : public FUnknown
{
public:
    virtual tresult PLUGIN_API initialize(FUnknown* context) = 0;
    virtual tresult PLUGIN_API terminate() = 0;

    static constexpr TUID iid = INLINE_UID(0x22888DDB, 0x156E45AE, 0x8358B348, 0x08190625);
};

struct PFactoryInfo
{
    enum FactoryFlags
    {
        kNoFlags = 0,
        kClassesDiscardable = 1 << 0,
        kLicenseCheck = 1 << 1,
        kComponentNonDiscardable = 1 << 3,
        kUnicode = 1 << 4,
    };
    enum
    {
        kURLSize = 256,
        kEmailSize = 128,
        kNameSize = 64
    };

    char8 vendor[kNameSize];
    char8 url[kURLSize];
    char8 email[kEmailSize];
    int32 flags;

    PFactoryInfo()
        : vendor{}
        , url{}
        , email{}
        , flags(0)
    {
    }
    PFactoryInfo(const char8* _vendor, const char8* _url, const char8* _email, int32 _flags)
        : flags(_flags | kUnicode)
    {
        InfoText::copy(vendor, _vendor, kNameSize);
        InfoText::copy(url, _url, kURLSize);
        InfoText::copy(email, _email, kEmailSize);
    }
};

struct PClassInfo
{
    enum ClassCardinality
    {
        kManyInstances = 0x7FFFFFFF
    };
    enum
    {
        kCategorySize = 32,
        kNameSize = 64
    };

    TUID cid;
    int32 cardinality;
    char8 category[kCategorySize];
    char8 name[kNameSize];

    PClassInfo()
        : cid{}
        , cardinality(0)
        , category{}
        , name{}
    {
    }
    PClassInfo(const TUID _cid, int32 _cardinality, const char8* _category, const char8* _name)
        : cardinality(_cardinality)
    {
        std::memcpy(cid, _cid, sizeof(TUID));
        InfoText::copy(category, _category, kCategorySize);
        InfoText::copy(name, _name, kNameSize);
    }
};

struct PClassInfo2
{
    enum
    {
        kVendorSize = 64,
        kVersionSize = 64,
        kSubCategoriesSize = 128
    };

    TUID cid;
    int32 cardinality;
    char8 category[PClassInfo::kCategorySize];
    char8 name[PClassInfo::kNameSize];
    uint32 classFlags;
    char8 subCategories[kSubCategoriesSize]; // '|'-separated, e.g. "Fx|Distortion"
    char8 vendor[kVendorSize];
    char8 version[kVersionSize];
    char8 sdkVersion[kVersionSize];

    PClassInfo2()
        : cid{}
        , cardinality(0)
        , category{}
        , name{}
        , classFlags(0)
        , subCategories{}
        , vendor{}
        , version{}
        , sdkVersion{}
    {
    }
    PClassInfo2(const TUID _cid, int32 _cardinality, const char8* _category, const char8* _name,
                int32 _classFlags, const char8* _subCategories, const char8* _vendor,
                const char8* _version, const char8* _sdkVersion)
        : cardinality(_cardinality)
        , classFlags(static_cast<uint32>(_classFlags))
    {
        std::memcpy(cid, _cid, sizeof(TUID));
        InfoText::copy(category, _category, PClassInfo::kCategorySize);
        InfoText::copy(name, _name, PClassInfo::kNameSize);
        InfoText::copy(subCategories, _subCategories, kSubCategoriesSize);
        InfoText::copy(vendor, _vendor, kVendorSize);
        InfoText::copy(version, _version, kVersionSize);
        InfoText::copy(sdkVersion, _sdkVersion, kVersionSize);
    }
};

// The UTF-16 variant of PClassInfo2; category and subCategories stay 8-bit.
struct PClassInfoW
{
    enum
    {
        kVendorSize = 64,
        kVersionSize = 64,
        kSubCategoriesSize = 128
    };

    TUID cid;
    int32 cardinality;
    char8 category[PClassInfo::kCategorySize];
    char16 name[PClassInfo::kNameSize];
    uint32 classFlags;
    char8 subCategories[kSubCategoriesSize];
    char16 vendor[kVendorSize];
    char16 version[kVersionSize];
    char16 sdkVersion[kVersionSize];

    PClassInfoW()
        : cid{}
        , cardinality(0)
        , category{}
        , name{}
        , classFlags(0)
        , subCategories{}
        , vendor{}
        , version{}
        , sdkVersion{}
    {
    }

    // Fills every field from the 8-bit variant, widening the texts.
    void fromAscii(const PClassInfo2& ci2)
    {
        std::memcpy(cid, ci2.cid, sizeof(TUID));
        cardinality = ci2.cardinality;
        InfoText::copy(category, ci2.category, PClassInfo::kCategorySize);
        InfoText::widen(name, ci2.name, PClassInfo::kNameSize);
        classFlags = ci2.classFlags;
        InfoText::copy(subCategories, ci2.subCategories, kSubCategoriesSize);
        InfoText::widen(vendor, ci2.vendor, kVendorSize);
        InfoText::widen(version, ci2.version, kVersionSize);
        InfoText::widen(sdkVersion, ci2.sdkVersion, kVersionSize);
    }
};

// The object returned by the module's GetPluginFactory.
class IPluginFactory : public FUnknown
{
public:
    virtual tresult PLUGIN_API getFactoryInfo(PFactoryInfo* info) = 0;
    virtual int32 PLUGIN_API countClasses() = 0;
    virtual tresult PLUGIN_API getClassInfo(int32 index, PClassInfo* info) = 0;
    // cid and _iid point at 16-byte TUIDs.
    virtual tresult PLUGIN_API createInstance(FIDString cid, FIDString _iid, void** obj) = 0;

    static constexpr TUID iid = INLINE_UID(0x7A4D811C, 0x52114A1F, 0xAED9D2EE, 0x0B43BF9F);
};

class IPluginFactory2 : public IPluginFactory
{
public:
    virtual tresult PLUGIN_API getClassInfo2(int32 index, PClassInfo2* info) = 0;

    static constexpr TUID iid = INLINE_UID(0x0007B650, 0xF24B4C0B, 0xA464EDB9, 0xF00B2ABB);
};

class IPluginFactory3 : public IPluginFactory2
{
public:
    virtual tresult PLUGIN_API getClassInfoUnicode(int32 index, PClassInfoW* info) = 0;
    virtual tresult PLUGIN_API setHostContext(FUnknown* context) = 0;

    static constexpr TUID iid = INLINE_UID(0x4555A2AB, 0xC1234E57, 0x9B122910, 0x36878931);
};

// Type of the module's exported GetPluginFactory.
using GetFactoryProc = IPluginFactory*(PLUGIN_API*)();

} // namespace Steinberg
