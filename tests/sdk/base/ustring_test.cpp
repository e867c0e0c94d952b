// UTF-16 helpers: truncation always leaves a terminator inside the buffer and
// nothing is written past it; conversions never split a character.
#include "base/ustring.h"

#include <gtest/gtest.h>

#include <string>

using namespace Steinberg;

namespace
{

constexpr char16 kCanary = 0xBEEF;

// A String128 followed by guard units that must stay untouched.
struct GuardedString128
{
    Vst::String128 text;
    char16 guard[4] = {kCanary, kCanary, kCanary, kCanary};

    GuardedString128()
    {
        for (char16& c : text)
            c = kCanary;
    }
    bool guardIntact() const
    {
        return guard[0] == kCanary && guard[1] == kCanary && guard[2] == kCanary &&
               guard[3] == kCanary;
    }
};

TEST(UString, AsciiWideningCutsAt127UnitsAndTerminates)
{
    const std::string longText(300, 'a');
    GuardedString128 buffer;
    EXPECT_EQ(127, widenAscii(buffer.text, kString128Units, longText.c_str()));
    EXPECT_EQ(u'a', buffer.text[126]);
    EXPECT_EQ(0, buffer.text[127]);
    EXPECT_TRUE(buffer.guardIntact());

    UString128 wrapped("Drive");
    EXPECT_EQ(5, wrapped.getLength());
    EXPECT_TRUE(isSameText(wrapped, u"Drive"));
    EXPECT_EQ(0, widenAscii(buffer.text, kString128Units, nullptr));
    EXPECT_EQ(0, buffer.text[0]);
}

TEST(UString, LengthAndCopyStopAtTheBound)
{
    GuardedString128 unterminated;
    for (char16& c : unterminated.text)
        c = u'x';
    EXPECT_EQ(kString128Units, strnlen16(unterminated.text, kString128Units));
    EXPECT_EQ(0, strnlen16(nullptr, kString128Units));

    char16 small[4];
    EXPECT_EQ(3, copyString16(small, 4, unterminated.text, kString128Units));
    EXPECT_EQ(0, small[3]);
    UString view(small, 4);
    view.assign(u"abcdef");
    EXPECT_TRUE(isSameText(small, u"abc"));
}

TEST(UString, Utf16ToUtf8IsBoundedAndKeepsCharactersWhole)
{
    char8 out[16];
    EXPECT_EQ(10, utf16ToUtf8(out, sizeof out, u"a\u00e9\u20ac\U0001F600"));
    EXPECT_STREQ("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", out);

    // 6 bytes of room: "a", "é" fit; "€" (3 bytes) would not.
    char8 small[6] = {'#', '#', '#', '#', '#', '#'};
    EXPECT_EQ(3, utf16ToUtf8(small, 5, u"a\u00e9\u20ac"));
    EXPECT_STREQ("a\xC3\xA9", small);
    EXPECT_EQ('#', small[5]);

    const char16 lone[] = {u'x', 0xD800, u'y', 0};
    EXPECT_EQ(5, utf16ToUtf8(out, sizeof out, lone));
    EXPECT_STREQ("x\xEF\xBF\xBDy", out);

    // The unit bound ends an unterminated text.
    const char16 noEnd[3] = {u'1', u'2', u'3'};
    EXPECT_EQ(2, utf16ToUtf8(out, sizeof out, noEnd, 2));
    EXPECT_STREQ("12", out);
}

TEST(UString, Utf8ToUtf16IsBoundedAndReplacesMalformedBytes)
{
    char16 out[8];
    EXPECT_EQ(4, utf8ToUtf16(out, 8, "a\xC3\xA9\xF0\x9F\x98\x80"));
    EXPECT_EQ(std::u16string(u"a\u00e9\U0001F600"), std::u16string(out));

    // A pair that does not fit whole is left out.
    char16 small[3];
    EXPECT_EQ(1, utf8ToUtf16(small, 3, "a\xF0\x9F\x98\x80"));
    EXPECT_EQ(std::u16string(u"a"), std::u16string(small));

    // A stray byte, an overlong form and a cut-off sequence at the end.
    EXPECT_EQ(4, utf8ToUtf16(out, 8,
                             "\xFF"
                             "b"
                             "\xC0\xAF"
                             "\xE2\x82"));
    EXPECT_EQ(std::u16string(u"\uFFFDb\uFFFD\uFFFD"), std::u16string(out));
}

TEST(UString, IsSameTextComparesWholeTextsCaseSensitively)
{
    struct Case
    {
        const char16* text;
        const char8* ascii;
        bool same;
    };
    const Case cases[] = {
        {u"on", "on", true}, {u"On", "on", false},    {u"on ", "on", false}, {u" on", "on", false},
        {u"o", "on", false}, {u"", "", true},         {u"", "on", false},    {u"off", "off", true},
        {nullptr, "", true}, {u"on", nullptr, false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.same, isSameText(c.text, c.ascii)) << c.ascii;
        if (c.text != nullptr && c.ascii != nullptr)
        {
            UString128 wide(c.ascii);
            EXPECT_EQ(c.same, isSameText(c.text, wide));
        }
    }

    // An unterminated text ends at the bound.
    Vst::String128 full;
    for (char16& unit : full)
        unit = u'z';
    const std::string zs(128, 'z');
    EXPECT_TRUE(isSameText(full, zs.c_str()));
    EXPECT_FALSE(isSameText(full, zs.substr(1).c_str()));
}

TEST(UString, PrintFloatAndToAscii)
{
    UString128 text;
    EXPECT_TRUE(text.printFloat(0.25, 4));
    EXPECT_TRUE(isSameText(text, "0.2500"));

    char16 tiny[4];
    UString view(tiny, 4);
    EXPECT_FALSE(view.printFloat(1e300, 2));
    EXPECT_EQ(3, view.getLength());

    UString128 wide;
    wide.assign(u"x\u00e9y");
    char8 ascii[8];
    EXPECT_TRUE(wide.toAscii(ascii, sizeof ascii));
    EXPECT_STREQ("x?y", ascii);
    EXPECT_FALSE(wide.toAscii(ascii, 2));
    EXPECT_STREQ("x", ascii);
}

} // namespace
