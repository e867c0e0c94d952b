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

} // namespace
} // namespace ferrovane::host::testing
