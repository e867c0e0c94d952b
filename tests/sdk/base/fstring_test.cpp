// The forgiving number scan: the first decimal number anywhere in the text.
#include "base/fstring.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Steinberg;

namespace
{

constexpr double kUntouched = -1234.5;

struct ScanCase
{
    const char8* text;
    bool found;
    double value;
};

TEST(ScanFloat, FindsTheFirstNumberInTheText)
{
    const double inf = std::numeric_limits<double>::infinity();
    const ScanCase cases[] = {
        {"6", true, 6.0},
        {"+6", true, 6.0},
        {"6 dB", true, 6.0},
        {"dB 6", true, 6.0},
        {"3.5", true, 3.5},
        {"-18", true, -18.0},
        {"   7", true, 7.0},
        {"\t\n-2", true, -2.0},
        {"1e3", true, 1000.0},
        {"2.5E-2", true, 0.025},
        {"abc-2.5e1xyz", true, -25.0},
        {".5", true, 0.5},
        {"5.", true, 5.0},
        {"12abc", true, 12.0},
        {"- 6", true, 6.0}, // a sign must touch its digits: the read starts again after it
        {"1e", true, 1.0},  // an exponent without digits is not part of the number
        {"1e+dB", true, 1.0},
        {"3,5", true, 3.0},  // a decimal comma is the caller's to replace
        {"0x10", true, 0.0}, // decimal only
        {"Info 3", true, 3.0},
        {"1e400", true, inf},
        {"-1e400", true, -inf},
        {"1e-400", true, 0.0},
        {"", false, 0},
        {"abc", false, 0},
        {".", false, 0},
        {"+-", false, 0},
        {"inf", false, 0},
        {"-infinity", false, 0},
        {"nan", false, 0},
        {"On", false, 0},
        {"Off", false, 0},
    };
    for (const ScanCase& c : cases)
    {
        double value = kUntouched;
        EXPECT_EQ(c.found, scanFloat(c.text, value)) << '"' << c.text << '"';
        EXPECT_EQ(c.found ? c.value : kUntouched, value) << '"' << c.text << '"';
    }
    double value = kUntouched;
    EXPECT_FALSE(scanFloat(nullptr, value));
    EXPECT_EQ(kUntouched, value);
    EXPECT_TRUE(scanFloat("-1e-400", value));
    EXPECT_TRUE(std::signbit(value));
}

TEST(ScanFloat, WithoutScanToEndOnlyTheStartCounts)
{
    double value = kUntouched;
    EXPECT_FALSE(scanFloat("dB 6", value, false));
    EXPECT_EQ(kUntouched, value);
    EXPECT_TRUE(scanFloat("  6 dB", value, false));
    EXPECT_EQ(6.0, value);
}

TEST(ScanFloat, AgreesWithTheCLibraryOnOrdinaryNumbers)
{
    const char8* texts[] = {"0.1",          "123456789.987654321",
                            "-0.000001234", "1.7976931348623157e308",
                            "4.9e-324",     "6.6667"};
    for (const char8* text : texts)
    {
        double ours = 0;
        double theirs = 0;
        ASSERT_TRUE(scanFloat(text, ours));
        ASSERT_EQ(1, std::sscanf(text, "%lf", &theirs));
        EXPECT_EQ(theirs, ours) << text;
    }
}

TEST(String, ScansUtf16TextFromAnOffset)
{
    double value = kUntouched;
    EXPECT_TRUE(String(u"\u00e9\u20ac 4").scanFloat(value));
    EXPECT_EQ(4.0, value);
    EXPECT_TRUE(String(u"6 and 7").scanFloat(value, 1));
    EXPECT_EQ(7.0, value);
    value = kUntouched;
    EXPECT_FALSE(String(u"6").scanFloat(value, 1));
    EXPECT_FALSE(String().scanFloat(value));
    EXPECT_EQ(kUntouched, value);

    String comma(u"3,5 dB");
    ASSERT_TRUE(comma.setChar16(static_cast<uint32>(comma.findFirst(u',')), u'.'));
    EXPECT_TRUE(comma.scanFloat(value));
    EXPECT_EQ(3.5, value);
    EXPECT_EQ(-1, comma.findFirst(u','));
    EXPECT_FALSE(comma.setChar16(6, u'x'));
}

TEST(String, CopiesAtMostTheBoundOfAnUnterminatedText)
{
    Vst::String128 full;
    for (char16& unit : full)
        unit = u'9';
    const String text(full);
    EXPECT_EQ(kString128Units, text.length());
    EXPECT_EQ(0, text.getChar16(kString128Units));
    EXPECT_EQ(std::string(128, '9'), text.toMultiByte());
}

} // namespace
