// `render` on several threads writes the bytes that one thread writes, and
// fails as one thread fails: inputs of several slabs and of less than one
// block, settings, automation, block sizes and sample formats, and a tail
// rendered after the input.

#include "reference_render.h"
#include "tool_runner.h"

#include "audio/audio_file.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace ferrovane::host::testing
{
namespace
{

constexpr double kRate = 44100.0;

struct ThreadsCase
{
    const char* name;
    std::string module; // empty: the plug-in's bundle
    std::size_t frames;
    std::string output;
    std::vector<std::string> options;
};

void PrintTo(const ThreadsCase& test, std::ostream* out)
{
    *out << test.name;
}

std::string testModule(const std::string& name)
{
    return std::string(FERROVANE_TEST_MODULES) + "/" + name + ".vst3";
}

class RenderThreads : public ::testing::TestWithParam<ThreadsCase>
{
};

TEST_P(RenderThreads, WriteTheBytesOfOneThread)
{
    const ThreadsCase& test = GetParam();
    ToolFolder folder;
    writeAudioFile(folder.path("in.wav"), testSignal(2, test.frames, kRate), SampleFormat::pcm24);
    // A second instance for a channel plays from the state the first had.
    ASSERT_EQ(folder.run({"save-preset", bundle(), "loud.vstpreset", "Drive=+15", "HQ=on", "BW=on"})
                  .exitStatus,
              0);
    const auto render = [&](const std::vector<std::string>& threads)
    {
        std::vector<std::string> arguments{"render",
                                           test.module.empty() ? bundle() : testModule(test.module),
                                           "in.wav", test.output};
        arguments.insert(arguments.end(), test.options.begin(), test.options.end());
        arguments.insert(arguments.end(), threads.begin(), threads.end());
        const ToolRun run = folder.run(arguments);
        EXPECT_EQ(run.exitStatus, 0) << run.err;
        const bool saves =
            std::find(arguments.begin(), arguments.end(), "--save-preset") != arguments.end();
        return fileBytes(folder.path(test.output)) +
               (saves ? fileBytes(folder.path("after.vstpreset")) : "");
    };

    const std::string one = render({"--threads", "1"});
    ASSERT_FALSE(one.empty());
    for (const char* threads : {"2", "3"})
        EXPECT_TRUE(render({"--threads", threads}) == one) << threads << " threads";
    EXPECT_TRUE(render({}) == one) << "the default";
}

// Slabs hold 16384 frames: the cases run past the slabs in circulation, end
// on a slab's edge and inside the first read. The plug-in's stereo cases
// play each channel through an instance of its own by default; the test
// module's never.
INSTANTIATE_TEST_SUITE_P(
    Cases, RenderThreads,
    ::testing::Values(
        ThreadsCase{"hq_dithered", "", 150000, "out.wav", {"HQ=on", "--pcm16"}},
        ThreadsCase{"drive_ramp_odd_blocks",
                    "",
                    100000,
                    "out.wav",
                    {"HQ=on", "BW=on", "--ramp", "Drive=-18..18", "--block", "300", "--float"}},
        ThreadsCase{"switch_points_flac",
                    "",
                    120000,
                    "out.flac",
                    {"--points", "HQ=0:off,0.5:on,1.7:off,2.2:on", "--points",
                     "Drive=0:-12,2.5:+15", "--block", "4096"}},
        ThreadsCase{"preset_bypass_points",
                    "",
                    90000,
                    "out.wav",
                    {"--preset", "loud.vstpreset", "--points", "Bypass=0:off,0.4:on,0.9:off",
                     "--points", "BW=0:on,1.1:off", "--save-preset", "after.vstpreset", "--float"}},
        ThreadsCase{"one_read_a_slab", "", 200000, "out.wav", {"HQ=on", "--block", "65536"}},
        ThreadsCase{"ends_on_a_slab_edge", "", 16384 * 6, "out.wav", {"HQ=on", "BW=on"}},
        ThreadsCase{"shorter_than_a_block", "", 100, "out.wav", {"HQ=on", "--pcm24"}},
        ThreadsCase{"latency_and_tail",
                    "EchoDelay",
                    70000,
                    "out.wav",
                    {"--tail", "1.5", "--block", "1000"}},
        ThreadsCase{"latency_left_out", "EchoDelay", 70000, "out.wav", {"--compensate-latency"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A write that fails while the writing thread lags behind is the error, as
// on one thread, and leaves no file.
TEST(RenderThreads, WriteFailureIsTheError)
{
    ToolFolder folder;
    writeAudioFile(folder.path("in.wav"), testSignal(2, 150000, kRate), SampleFormat::pcm16);
    Surroundings limited;
    limited.fileSizeLimit = 256 * 1024;
    for (const char* threads : {"1", "3"})
    {
        const ToolRun run = folder.run(
            {"render", bundle(), "in.wav", "out.wav", "HQ=on", "--threads", threads}, limited);
        EXPECT_EQ(run.exitStatus, 1) << run.err;
        EXPECT_EQ(occurrences(run.err, "ferrovane-host: "), 1u) << run.err;
        EXPECT_EQ(occurrences(run.err, "ferrovane-host: cannot write out.wav: File too large\n"),
                  1u)
            << run.err;
        EXPECT_EQ(folder.files(), std::vector<std::string>{"in.wav"});
    }
}

TEST(RenderThreads, CountOutsideOneToFourIsAUsageError)
{
    ToolFolder folder;
    for (const char* threads : {"0", "5", "1.5", "two"})
    {
        const ToolRun run =
            folder.run({"render", bundle(), "--test-signal", "out.wav", "--threads", threads});
        EXPECT_EQ(run.exitStatus, 2) << threads;
        EXPECT_NE(run.err.find("--threads"), std::string::npos) << run.err;
    }
}

} // namespace
} // namespace ferrovane::host::testing
