// Standard output and error that cannot take what the tool writes: a full
// disk fails the command with one message and status 1, whatever the output
// was; a reader that has gone away loses the tool's lines but ends nothing,
// unless the audio itself was going to it. Files are complete or absent.

#include "tool_runner.h"

#include "audio/audio_file.h"

#include <gtest/gtest.h>

namespace ferrovane::host::testing
{
namespace
{

constexpr std::size_t kTestSignalFrames = 4 * 48000;

struct StreamCase
{
    const char* name;
    std::vector<std::string> arguments; // BUNDLE stands for the bundle
    Surroundings surroundings;
    int exitStatus;
    // The one line of the tool's own on standard error; empty for none (or
    // when standard error is gone).
    std::string message;
    // A render's output file, complete; empty when there is none.
    std::string written;
};

void PrintTo(const StreamCase& test, std::ostream* out)
{
    *out << test.name;
}

class StandardStreams : public ::testing::TestWithParam<StreamCase>
{
};

TEST_P(StandardStreams, FailOnlyForTheOutputItself)
{
    const StreamCase& test = GetParam();
    ToolFolder folder;
    std::vector<std::string> arguments;
    for (const std::string& argument : test.arguments)
        arguments.push_back(argument == "BUNDLE" ? bundle() : argument);
    const ToolRun run = folder.run(arguments, test.surroundings);

    EXPECT_EQ(run.exitStatus, test.exitStatus) << run.err;
    if (!test.surroundings.standardErrorGone)
    {
        EXPECT_EQ(occurrences(run.err, "ferrovane-host: "), test.message.empty() ? 0u : 1u)
            << run.err;
        if (!test.message.empty())
        {
            EXPECT_EQ(occurrences(run.err, test.message), 1u) << run.err;
        }
    }
    if (test.written.empty())
    {
        EXPECT_EQ(folder.files(), std::vector<std::string>{});
    }
    else
    {
        EXPECT_EQ(folder.files(), std::vector<std::string>{test.written});
        EXPECT_EQ(readAudioFile(folder.path(test.written)).frameCount(), kTestSignalFrames);
    }
}

Surroundings fullDisk()
{
    Surroundings surroundings;
    surroundings.standardOutput = "/dev/full";
    return surroundings;
}

Surroundings outputGone()
{
    Surroundings surroundings;
    surroundings.standardOutputGone = true;
    return surroundings;
}

Surroundings errorGone()
{
    Surroundings surroundings;
    surroundings.standardErrorGone = true;
    return surroundings;
}

const std::string kFullDisk = "ferrovane-host: cannot write standard output: No space left on "
                              "device\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, StandardStreams,
    ::testing::Values(
        StreamCase{"InfoIntoFullDisk", {"info", "BUNDLE"}, fullDisk(), 1, kFullDisk, ""},
        StreamCase{"HelpIntoFullDisk", {"help", "render"}, fullDisk(), 1, kFullDisk, ""},
        StreamCase{"VersionIntoFullDisk", {"--version"}, fullDisk(), 1, kFullDisk, ""},
        StreamCase{"BenchIntoFullDisk",
                   {"bench", "BUNDLE", "--seconds", "0.01"},
                   fullDisk(),
                   1,
                   kFullDisk,
                   ""},
        // The file is written; the summary of it is not.
        StreamCase{"RenderSummaryIntoFullDisk",
                   {"render", "BUNDLE", "--test-signal", "out.wav"},
                   fullDisk(),
                   1,
                   kFullDisk,
                   "out.wav"},
        StreamCase{"RenderAudioIntoFullDisk",
                   {"render", "BUNDLE", "--test-signal", "-", "--type", "au"},
                   fullDisk(),
                   1,
                   kFullDisk,
                   ""},
        // The Vorbis encoder's own error names no cause; the system's does.
        StreamCase{"RenderVorbisIntoFullDisk",
                   {"render", "BUNDLE", "--test-signal", "-", "--type", "ogg"},
                   fullDisk(),
                   1,
                   kFullDisk,
                   ""},
        StreamCase{"RenderSummaryToNoReader",
                   {"render", "BUNDLE", "--test-signal", "out.wav"},
                   outputGone(),
                   0,
                   "",
                   "out.wav"},
        StreamCase{"InfoToNoReader", {"info", "BUNDLE"}, outputGone(), 0, "", ""},
        StreamCase{"RenderAudioToNoReader",
                   {"render", "BUNDLE", "--test-signal", "-", "--type", "au"},
                   outputGone(),
                   1,
                   "ferrovane-host: cannot write standard output: Broken pipe\n",
                   ""},
        // A note, a warning and the plug-in's own lines, all lost.
        StreamCase{"RenderMessagesToNoReader",
                   {"render", "BUNDLE", "--test-signal", "out.wav", "--pcm16", "Drive=+18",
                    "--points", "BW=0:off,9:on"},
                   errorGone(),
                   0,
                   "",
                   "out.wav"}),
    [](const auto& info) { return std::string(info.param.name); });

// /dev/stdout names standard output through a link into /proc; on a pipe
// there is no file to replace.
TEST(StandardStreams, StandardOutputByNameOnAPipeIsRefused)
{
    ToolFolder folder;
    const ToolRun run =
        folder.runIntoPipe({"render", bundle(), "--test-signal", "/dev/stdout", "--type", "au"});
    EXPECT_EQ(run.exitStatus, 1) << run.err;
    EXPECT_EQ(occurrences(run.err, "ferrovane-host: "), 1u) << run.err;
    EXPECT_EQ(occurrences(run.err, "ferrovane-host: cannot write /dev/stdout: it is not a regular "
                                   "file (standard output is -)\n"),
              1u)
        << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(folder.files(), std::vector<std::string>{});
}

} // namespace
} // namespace ferrovane::host::testing
