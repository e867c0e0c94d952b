// What the tool says of a render that went through: the lengths, notes and
// warnings, and the values the plug-in took, as it took them.

#include "reference_render.h"
#include "tool_runner.h"

#include "audio/audio_file.h"

#include <gtest/gtest.h>

namespace ferrovane::host::testing
{
namespace
{

struct SaysCase
{
    const char* name;
    std::vector<std::string> arguments; // BUNDLE stands for the bundle
    bool onStandardError;
    const char* line;
};

void PrintTo(const SaysCase& test, std::ostream* out)
{
    *out << test.name;
}

class Says : public ::testing::TestWithParam<SaysCase>
{
};

TEST_P(Says, TheLine)
{
    const SaysCase& test = GetParam();
    ToolFolder folder;
    writeAudioFile(folder.path("one.wav"), testSignal(1, 1, 48000.0), SampleFormat::float32);
    std::vector<std::string> arguments;
    for (const std::string& argument : test.arguments)
        arguments.push_back(argument == "BUNDLE" ? bundle() : argument);
    const ToolRun run = folder.run(arguments);
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    const std::string& said = test.onStandardError ? run.err : run.out;
    EXPECT_NE(said.find(test.line), std::string::npos) << said;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Says,
    ::testing::Values(
        SaysCase{"PointAfterTheEnd",
                 {"render", "BUNDLE", "--test-signal", "out.wav", "--points", "BW=0:off,5:on"},
                 true,
                 "ferrovane-host: note: BW's point at 5.00 s is after the end (4.00 s) and was "
                 "not reached\n"},
        SaysCase{
            "PointsAfterTheEnd",
            {"render", "BUNDLE", "--test-signal", "out.wav", "--points", "Drive=0:0,4:+6,7:+9"},
            true,
            "ferrovane-host: note: Drive's 2 points from 4.00 s on are after the end (4.00 "
            "s) and were not reached\n"},
        SaysCase{"OneSample",
                 {"render", "BUNDLE", "one.wav", "out.wav"},
                 false,
                 "rendered one.wav (1 sample, 1 channel, 48000 Hz)"},
        SaysCase{"PresetBesideTheRender",
                 {"render", "BUNDLE", "--test-signal", "out.wav", "--save-preset", "p.vstpreset"},
                 false,
                 "\nwrote p.vstpreset (preset of \"Ferrovane\")\n"},
        SaysCase{"PresetNameInCapitals",
                 {"save-preset", "BUNDLE", "P.VSTPRESET"},
                 false,
                 "wrote P.VSTPRESET (preset of \"Ferrovane\")\n"},
        SaysCase{"TypeWithItsDot",
                 {"render", "BUNDLE", "--test-signal", "out.audio", "--type", ".wav"},
                 false,
                 "wrote out.audio (32-bit float WAV)\n"},
        SaysCase{"ClippedInFlac",
                 {"render", "BUNDLE", "--test-signal", "out.flac", "Bypass=On"},
                 true,
                 " samples beyond full scale clipped in out.flac (24-bit FLAC, which has no float "
                 "samples)\n"},
        SaysCase{"ClippedInWav",
                 {"render", "BUNDLE", "--test-signal", "out.wav", "Bypass=On", "--pcm16"},
                 true,
                 " samples beyond full scale clipped in out.wav (16-bit WAV; --float keeps "
                 "them)\n"}),
    [](const auto& info) { return std::string(info.param.name); });

std::string parametersLine(const std::string& summary)
{
    const auto start = summary.find("  parameters: ");
    if (start == std::string::npos)
        return "(no parameters line in \"" + summary + "\")";
    return summary.substr(start, summary.find('\n', start) - start);
}

// A normalized value between a switch's two steps: the summary and the
// preset say what the plug-in played, which is the switch off.
TEST(Summary, SaysWhatThePluginTook)
{
    ToolFolder folder;
    const ToolRun between =
        folder.run({"render", bundle(), "--test-signal", "between.wav", "HQ=@0.5", "BW=@0.5",
                    "--save-preset", "between.vstpreset"});
    ASSERT_EQ(between.exitStatus, 0) << between.err;
    const ToolRun off =
        folder.run({"render", bundle(), "--test-signal", "off.wav", "HQ=off", "BW=off"});
    ASSERT_EQ(off.exitStatus, 0) << off.err;
    ASSERT_EQ(fileBytes(folder.path("between.wav")), fileBytes(folder.path("off.wav")));
    EXPECT_EQ(parametersLine(between.out), parametersLine(off.out));

    const ToolRun readBack =
        folder.run({"save-preset", bundle(), "again.vstpreset", "--preset", "between.vstpreset"});
    ASSERT_EQ(readBack.exitStatus, 0) << readBack.err;
    EXPECT_EQ(parametersLine(readBack.out), parametersLine(off.out));
    const ToolRun saved = folder.run({"save-preset", bundle(), "p.vstpreset", "HQ=@0.5"});
    ASSERT_EQ(saved.exitStatus, 0) << saved.err;
    EXPECT_EQ(parametersLine(saved.out), parametersLine(off.out));
}

} // namespace
} // namespace ferrovane::host::testing
