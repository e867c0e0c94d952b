// info, analyze and bench through the built bundle: they run, report what
// the plug-in publishes, and write what they promise.

#include "tool_runner.h"

#include <gtest/gtest.h>

#include <fstream>

namespace ferrovane::host::testing
{
namespace
{

TEST(Commands, InfoListsClassesBusesParametersAndUnits)
{
    ToolFolder folder;
    const ToolRun run = folder.run({"info", bundle()});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    for (const char* expected :
         {"A3247FF50774457584906710687690D6", "813147F29F3948F9BE959394E33A537E", "\"Stereo In\"",
          "\"Stereo Out\"", "\"Midi In\"", "parameters 4", "Drive", "0.00 dB", "automate,bypass",
          "units 1", "latency   0 samples"})
        EXPECT_NE(run.out.find(expected), std::string::npos) << expected << "\n" << run.out;
}

TEST(Commands, AnalyzeWritesAPicture)
{
    ToolFolder folder;
    const ToolRun run = folder.run({"analyze", bundle(), "picture.png"});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    std::ifstream in(folder.path("picture.png"), std::ios::binary);
    char signature[8] = {};
    in.read(signature, sizeof signature);
    EXPECT_EQ(std::string(signature, 8), "\x89PNG\r\n\x1a\n");
    EXPECT_EQ(folder.files(), std::vector<std::string>{"picture.png"});
    // Each curve is labelled with the Drive text and the gain it shows.
    for (const char* expected :
         {"from Drive -18.00 dB, gain -4.00 dB to Drive 18.00 dB, gain +4.00 dB",
          "harmonics in blue, aliases in red"})
        EXPECT_NE(run.out.find(expected), std::string::npos) << expected << "\n" << run.out;
}

TEST(Commands, BenchTimesEveryRouteMonoAndStereo)
{
    ToolFolder folder;
    const ToolRun run = folder.run({"bench", bundle(), "--seconds", "0.05"});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    for (const char* route :
         {"mono   off  off", "mono   off  on", "mono   on   off", "mono   on   on",
          "stereo off  off", "stereo off  on", "stereo on   off", "stereo on   on"})
        EXPECT_NE(run.out.find(route), std::string::npos) << route << "\n" << run.out;
}

struct HelpCase
{
    const char* name;
    std::vector<std::string> arguments;
    std::string expected; // at the start of standard output
};

void PrintTo(const HelpCase& test, std::ostream* out)
{
    *out << test.name;
}

class Help : public ::testing::TestWithParam<HelpCase>
{
};

// Each command has its help, and the tool its version; none of them loads a
// bundle or touches a file.
TEST_P(Help, PrintsUsageAndExitsWithZero)
{
    ToolFolder folder;
    const ToolRun run = folder.run(GetParam().arguments);
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(run.out.substr(0, GetParam().expected.size()), GetParam().expected) << run.out;
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(folder.files().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Help,
    ::testing::Values(
        HelpCase{"Tool", {"help"}, "usage: ferrovane-host COMMAND BUNDLE"},
        HelpCase{"ToolOption", {"--help"}, "usage: ferrovane-host COMMAND BUNDLE"},
        HelpCase{"Version", {"--version"}, "ferrovane-host " FERROVANE_TEST_VERSION "\n"},
        HelpCase{"VersionShort", {"-V"}, "ferrovane-host " FERROVANE_TEST_VERSION "\n"},
        HelpCase{
            "RenderOption", {"render", "--help"}, "usage: ferrovane-host render BUNDLE IN OUT"},
        HelpCase{"RenderAmongArguments",
                 {"render", "x.vst3", "in.wav", "-h", "out.wav"},
                 "usage: ferrovane-host render BUNDLE IN OUT"},
        HelpCase{"InfoOption", {"info", "--help"}, "usage: ferrovane-host info BUNDLE"},
        HelpCase{"HelpForCommand", {"help", "save-preset"}, "usage: ferrovane-host save-preset"},
        HelpCase{"AnalyzeOption", {"analyze", "--help"}, "usage: ferrovane-host analyze"},
        HelpCase{"BenchOption", {"bench", "--help"}, "usage: ferrovane-host bench"}),
    [](const auto& info) { return std::string(info.param.name); });

// --quiet leaves the plug-in's own lines, and nothing of the tool's.
TEST(Commands, QuietPrintsNothingOfItsOwn)
{
    ToolFolder folder;
    const ToolRun run =
        folder.run({"render", bundle(), "--test-signal", "out.wav", "Drive=abc3", "--quiet"});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.find("ferrovane-host"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("[QTZ_Controller] received: "), std::string::npos) << run.err;
    EXPECT_EQ(folder.files(), std::vector<std::string>{"out.wav"});
}

// The tool's lines on a terminal, split where the progress bar returns to
// the line's start; the plug-in's own lines left out.
std::vector<std::string> terminalLines(const std::string& screen)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= screen.size())
    {
        const auto end = std::min(screen.find_first_of("\r\n", start), screen.size());
        std::string line = screen.substr(start, end - start);
        if (const auto erase = line.find("\033[K"); erase != std::string::npos)
            line.erase(erase, 3);
        if (line.rfind("[QTZ_", 0) != 0)
            lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// On a narrow terminal the bar is redrawn in place, never wider than the
// terminal, with the time taken and the time left, and erased at the end;
// --quiet draws none.
TEST(Commands, ProgressBarFitsTheTerminal)
{
    ToolFolder folder;
    constexpr int kColumns = 44;
    const ToolRun run =
        folder.runOnTerminal({"render", bundle(), "--test-signal", "out.wav", "HQ=on"}, kColumns);
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    bool drawn = false;
    for (const std::string& line : terminalLines(run.err))
    {
        EXPECT_LT(line.size(), static_cast<std::size_t>(kColumns)) << line;
        drawn = drawn || (line.find("elapsed") != std::string::npos &&
                          line.find("left") != std::string::npos);
    }
    EXPECT_TRUE(drawn) << run.err;
    EXPECT_EQ(run.err.substr(run.err.rfind('\r'), 4), "\r\033[K") << "the bar is erased at the end";

    const ToolRun quiet =
        folder.runOnTerminal({"render", bundle(), "--test-signal", "out.wav", "--quiet"}, kColumns);
    ASSERT_EQ(quiet.exitStatus, 0) << quiet.err;
    EXPECT_EQ(quiet.err.find('\r'), std::string::npos) << quiet.err;
}

} // namespace
} // namespace ferrovane::host::testing
