// FUID: words, bytes in the platform order, text forms, comparison.
#include "base/fuid.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace Steinberg;

namespace
{

const FUID kComponent(0xA3247FF5, 0x07744575, 0x84906710, 0x687690D6);

TEST(FUID, WordsGiveThePlatformBytesAndComeBack)
{
#if COM_COMPATIBLE
    const unsigned char bytes[16] = {0xF5, 0x7F, 0x24, 0xA3, 0x74, 0x07, 0x75, 0x45,
                                     0x84, 0x90, 0x67, 0x10, 0x68, 0x76, 0x90, 0xD6};
#else
    const unsigned char bytes[16] = {0xA3, 0x24, 0x7F, 0xF5, 0x07, 0x74, 0x45, 0x75,
                                     0x84, 0x90, 0x67, 0x10, 0x68, 0x76, 0x90, 0xD6};
#endif
    EXPECT_EQ(0, std::memcmp(kComponent.toTUID(), bytes, 16));

    uint32 l1, l2, l3, l4;
    FUID::fromTUID(kComponent.toTUID()).to4Int(l1, l2, l3, l4);
    EXPECT_EQ(0xA3247FF5u, l1);
    EXPECT_EQ(0x07744575u, l2);
    EXPECT_EQ(0x84906710u, l3);
    EXPECT_EQ(0x687690D6u, l4);

    const TUID inlined = INLINE_UID(INLINE_UID_FROM_FUID(kComponent));
    EXPECT_TRUE(kComponent == inlined);
    TUID copied = {};
    kComponent.toTUID(copied);
    EXPECT_TRUE(iidEqual(copied, kComponent));
}

TEST(FUID, TextFormsAreTheWordsInHex)
{
    char8 text[33];
    kComponent.toString(text);
    EXPECT_STREQ("A3247FF50774457584906710687690D6", text);
    char8 registry[39];
    kComponent.toRegistryString(registry);
    EXPECT_STREQ("{A3247FF5-0774-4575-8490-6710687690D6}", registry);

    FUID parsed;
    EXPECT_TRUE(parsed.fromString("a3247ff50774457584906710687690d6"));
    EXPECT_TRUE(parsed == kComponent);
}

TEST(FUID, MalformedTextLeavesTheIdUnchanged)
{
    const char8* bad[] = {
        "A3247FF50774457584906710687690D",   // 31 digits
        "A3247FF50774457584906710687690D60", // 33 digits
        "A3247FF50774457584906710687690DG",  // not hex
        "{A3247FF5-0774-4575-8490-6710687690D6}", "", nullptr,
    };
    for (const char8* text : bad)
    {
        FUID id = kComponent;
        EXPECT_FALSE(id.fromString(text)) << (text ? text : "(null)");
        EXPECT_TRUE(id == kComponent);
    }
}

TEST(FUID, ComparesAllSixteenBytes)
{
    const FUID other(0xA3247FF5, 0x07744575, 0x84906710, 0x687690D7);
    EXPECT_FALSE(kComponent == other);
    EXPECT_TRUE(kComponent < other || other < kComponent);
    EXPECT_FALSE(kComponent < kComponent);
    EXPECT_FALSE(FUID().isValid());
    EXPECT_TRUE(kComponent.isValid());
    EXPECT_FALSE(FUID(nullptr).isValid());
}

} // namespace
