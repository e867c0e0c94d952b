// Values as users write them: the plug-in's own reading first, then the
// texts the plug-in shows for a switch's states (any case) and 1/0,
// true/false, on/off. Each text must set the state its normalized value
// sets, and a text the plug-in reads otherwise than it was written gets one
// note saying how it was read.

#include "tool_runner.h"

#include <gtest/gtest.h>

namespace ferrovane::host::testing
{
namespace
{

struct TextCase
{
    const char* name;
    std::string setting;
    std::string same; // the same state, as a normalized value
    std::string note; // empty: no note
};

void PrintTo(const TextCase& test, std::ostream* out)
{
    *out << test.name;
}

class ParameterText : public ::testing::TestWithParam<TextCase>
{
};

TEST_P(ParameterText, SetsTheStateOfItsValue)
{
    const TextCase& test = GetParam();
    ToolFolder folder;
    const ToolRun text = folder.run({"save-preset", bundle(), "text.vstpreset", test.setting});
    const ToolRun value = folder.run({"save-preset", bundle(), "value.vstpreset", test.same});
    ASSERT_EQ(text.exitStatus, 0) << text.err;
    ASSERT_EQ(value.exitStatus, 0) << value.err;
    EXPECT_EQ(fileBytes(folder.path("text.vstpreset")), fileBytes(folder.path("value.vstpreset")));
    const std::string noteLead = "ferrovane-host: note: ";
    if (test.note.empty())
        EXPECT_EQ(text.err.find(noteLead), std::string::npos) << text.err;
    else
        EXPECT_NE(text.err.find(noteLead + test.note + "\n"), std::string::npos) << text.err;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ParameterText,
    ::testing::Values(
        TextCase{"BypassAsShown", "Bypass=On", "Bypass=@1", ""},
        TextCase{"BypassLowerCase", "Bypass=off", "Bypass=@0", ""},
        TextCase{"BypassNumber", "Bypass=1", "Bypass=@1", ""},
        TextCase{"BypassBetweenSteps", "Bypass=0.5", "Bypass=@0", "Bypass=0.5 read as Off"},
        TextCase{"BypassBeyondRange", "Bypass=7", "Bypass=@1", "Bypass=7 read as On"},
        TextCase{"SwitchUpperCase", "HQ=ON", "HQ=@1", ""},
        TextCase{"SwitchOne", "HQ=1", "HQ=@1", ""}, TextCase{"SwitchTrue", "BW=true", "BW=@1", ""},
        TextCase{"SwitchFalse", "BW=False", "BW=@0", ""},
        TextCase{"SwitchZero", "HQ=0", "HQ=@0", ""},
        TextCase{"DriveAsWritten", "Drive=+9", "Drive=@0.75", ""},
        TextCase{"DriveWithUnits", "Drive=-9 dB", "Drive=@0.25", ""},
        TextCase{"DriveLettersFirst", "Drive=abc9", "Drive=@0.75", "Drive=abc9 read as 9.00 dB"},
        TextCase{"DriveClamped", "Drive=19", "Drive=@1", "Drive=19 read as 18.00 dB"},
        TextCase{"DriveDecimalComma", "Drive=4,5", "Drive=@0.625", "Drive=4,5 read as 4.50 dB"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace ferrovane::host::testing
