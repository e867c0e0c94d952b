// The four parameters as the host sees them: records, unit, texts and values.
#include "controller_fixture.h"

#include "parameter_ids.h"
#include "pluginterfaces/vst/ivstunits.h"

#include <cmath>
#include <limits>

namespace Steinberg::Vst
{
namespace
{

TEST_F(ControllerTest, FourParameterRecordsInIndexOrder)
{
    struct Row
    {
        ParamID id;
        const char16_t* title;
        const char16_t* units;
        int32 stepCount;
        ParamValue defaultValue;
        int32 flags;
        UnitID unitId;
    };
    const Row rows[] = {
        {0, u"Drive", u"dB", 0, 0.5, 1, 1},
        {3, u"HQ", u"", 1, 0.0, 1, 0},
        {4, u"BW", u"", 1, 0.0, 1, 0},
        {2, u"Bypass", u"", 1, 0.0, 65537, 0},
    };
    ASSERT_EQ(controller->getParameterCount(), 4);
    for (int32 index = 0; index < 4; ++index)
    {
        const Row& row = rows[index];
        ParameterInfo info{};
        ASSERT_EQ(controller->getParameterInfo(index, info), kResultOk);
        EXPECT_EQ(info.id, row.id) << index;
        EXPECT_EQ(text16(info.title), row.title);
        EXPECT_EQ(text16(info.shortTitle), u"");
        EXPECT_EQ(text16(info.units), row.units);
        EXPECT_EQ(info.stepCount, row.stepCount);
        EXPECT_EQ(info.defaultNormalizedValue, row.defaultValue);
        EXPECT_EQ(info.flags, row.flags);
        EXPECT_EQ(info.unitId, row.unitId);
        EXPECT_EQ(controller->getParamNormalized(row.id), row.defaultValue);
    }
    ParameterInfo info{};
    EXPECT_EQ(controller->getParameterInfo(4, info), kResultFalse);
    EXPECT_EQ(controller->getParamNormalized(1), 0.0);
}

TEST_F(ControllerTest, OneUnitAndNoProgramLists)
{
    FUnknownPtr<IUnitInfo> units(controller);
    ASSERT_TRUE(units);
    ASSERT_EQ(units->getUnitCount(), 1);
    UnitInfo info{};
    ASSERT_EQ(units->getUnitInfo(0, info), kResultOk);
    EXPECT_EQ(info.id, 1);
    EXPECT_EQ(info.parentUnitId, kRootUnitId);
    EXPECT_EQ(text16(info.name), u"");
    EXPECT_EQ(info.programListId, kNoProgramListId);
    EXPECT_EQ(units->getProgramListCount(), 0);
}

TEST_F(ControllerTest, ValueTexts)
{
    struct Case
    {
        ParamID id;
        ParamValue value;
        const char16_t* shown;
    };
    const Case cases[] = {
        {kDriveId, 0.5, u"0.00"},  {kDriveId, 1.0, u"18.00"},   {kDriveId, 0.0, u"-18.00"},
        {kDriveId, 0.75, u"9.00"}, {kDriveId, 0.25, u"-9.00"},  {kDriveId, 0.4999999, u"-0.00"},
        {kDriveId, 2.0, u"54.00"}, {kDriveId, -1.0, u"-54.00"}, {kHQId, 0.5, u"on"},
        {kHQId, 0.4999, u"off"},   {kHQId, 1.0, u"on"},         {kHQId, 0.0, u"off"},
        {kBWId, 0.5, u"on"},       {kBWId, 0.4999, u"off"},     {kBWId, 1.0, u"on"},
        {kBypassId, 0.5, u"Off"},  {kBypassId, 0.51, u"On"},    {kBypassId, 1.0, u"On"},
        {kBypassId, 0.0, u"Off"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(show(c.id, c.value), c.shown) << c.id << " " << c.value;
}

TEST_F(ControllerTest, DriveTextOfAnyDoubleStaysInItsBuffer)
{
    const double inf = std::numeric_limits<double>::infinity();
    const struct
    {
        ParamValue value;
        const char16_t* shown;
    } cases[] = {
        {std::numeric_limits<double>::quiet_NaN(), u"nan"},
        {-std::numeric_limits<double>::quiet_NaN(), u"nan"},
        {inf, u"inf"},
        {-inf, u"-inf"},
        {1e300, u"3.60e+301"},
        {-1e300, u"-3.60e+301"},
        {std::numeric_limits<double>::max(), u"inf"}, // (max - 0.5) * 36 overflows
        {std::numeric_limits<double>::lowest(), u"-inf"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(show(kDriveId, c.value), c.shown) << c.value;

    // The longest fixed-point text that fits (127 characters) is kept as it is;
    // one digit more and the text turns to exponent form.
    const std::u16string fits = show(kDriveId, 1e122);
    EXPECT_LE(fits.size(), 127u);
    EXPECT_EQ(fits.find(u'e'), std::u16string::npos);
    EXPECT_EQ(fits.substr(fits.size() - 3), u".00");
    EXPECT_EQ(show(kDriveId, 1e125), u"3.60e+126");
}

TEST_F(ControllerTest, TextsReadBack)
{
    struct Case
    {
        ParamID id;
        const char16_t* text;
        ParamValue value;
    };
    const Case accepted[] = {
        {kDriveId, u"6", 24.0 / 36.0},
        {kDriveId, u"+6", 24.0 / 36.0},
        {kDriveId, u"6 dB", 24.0 / 36.0},
        {kDriveId, u"dB 6", 24.0 / 36.0},
        {kDriveId, u"3,5", 3.5 / 36 + 0.5},
        {kDriveId, u"-9", 0.25},
        {kDriveId, u"100", 1.0},
        {kDriveId, u"-100", 0.0},
        {kDriveId, u"1e999", 1.0},
        {kDriveId, u"0", 0.5},
        {kHQId, u"on", 1.0},
        {kHQId, u"off", 0.0},
        {kBWId, u"on", 1.0},
        {kBWId, u"off", 0.0},
        {kBypassId, u"1", 1.0},
        {kBypassId, u"0", 0.0},
        {kBypassId, u"0,25", 0.25},
        {kBypassId, u"x 5", 5.0},
    };
    for (const Case& c : accepted)
    {
        std::u16string in = c.text;
        ParamValue value = -7.0;
        EXPECT_EQ(controller->getParamValueByString(c.id, in.data(), value), kResultOk) << c.id;
        EXPECT_DOUBLE_EQ(value, c.value) << c.id;
    }

    const Case rejected[] = {
        {kDriveId, u"", 0}, {kDriveId, u"dB", 0},  {kDriveId, u"nan", 0}, {kDriveId, u"inf", 0},
        {kHQId, u"On", 0},  {kHQId, u"1", 0},      {kHQId, u"", 0},       {kHQId, u" on", 0},
        {kHQId, u"on ", 0}, {kHQId, u"OFF", 0},    {kBWId, u"On", 0},     {kBWId, u"1", 0},
        {kBWId, u"onx", 0}, {kBypassId, u"On", 0}, {kBypassId, u"", 0},   {kBypassId, u"Off", 0},
        {1, u"1", 0},
    };
    for (const Case& c : rejected)
    {
        std::u16string in = c.text;
        ParamValue value = 0.125;
        EXPECT_EQ(controller->getParamValueByString(c.id, in.data(), value), kResultFalse) << c.id;
        EXPECT_EQ(value, 0.125);
    }
}

TEST_F(ControllerTest, ValuesAreClampedAndPlainEqualsNormalized)
{
    for (ParamID id : {kDriveId, kHQId, kBWId, kBypassId})
    {
        EXPECT_EQ(controller->normalizedParamToPlain(id, 0.75), 0.75);
        EXPECT_EQ(controller->plainParamToNormalized(id, 0.75), 0.75);
        EXPECT_EQ(controller->setParamNormalized(id, 1.5), kResultOk);
        EXPECT_EQ(controller->getParamNormalized(id), 1.0);
        EXPECT_EQ(controller->setParamNormalized(id, -0.5), kResultOk);
        EXPECT_EQ(controller->getParamNormalized(id), 0.0);
        EXPECT_EQ(controller->setParamNormalized(id, 0.3), kResultOk);
        EXPECT_EQ(controller->getParamNormalized(id), 0.3);
    }
    EXPECT_EQ(controller->setParamNormalized(1, 0.5), kResultFalse);
}

} // namespace
} // namespace Steinberg::Vst
