// Input that ends before its header says it does is rendered as far as it
// goes with a warning, or refused with --strict (then nothing is written);
// whether the file is read as a file or through a pipe. Integer samples
// that clip are counted.

#include "reference_render.h"
#include "tool_runner.h"

#include "audio/audio_file.h"

#include "reference/reference_curve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

namespace ferrovane::host::testing
{
namespace
{

constexpr std::size_t kFrames = 9600;

struct DamageCase
{
    const char* name;
    bool fromPipe;
    bool strict;
    int exitStatus;
    const char* message;
};

void PrintTo(const DamageCase& test, std::ostream* out)
{
    *out << test.name;
}

class TruncatedInput : public ::testing::TestWithParam<DamageCase>
{
};

TEST_P(TruncatedInput, WarnsOrIsRefused)
{
    const DamageCase& test = GetParam();
    ToolFolder folder;
    writeAudioFile(folder.path("whole.wav"), testSignal(2, kFrames, 48000.0),
                   SampleFormat::float32);
    const std::string whole = fileBytes(folder.path("whole.wav"));
    // Half the audio is gone: 0.10 s of the 0.20 s the header promises.
    const std::string cut = whole.substr(0, whole.size() - kFrames / 2 * 2 * sizeof(float));
    std::ofstream(folder.path("cut.wav"), std::ios::binary) << cut;

    std::vector<std::string> arguments{"render", bundle(), test.fromPipe ? "-" : "cut.wav",
                                       "out.wav"};
    if (test.strict)
        arguments.push_back("--strict");
    const ToolRun run = test.fromPipe ? folder.run(arguments, cut) : folder.run(arguments);
    EXPECT_EQ(run.exitStatus, test.exitStatus) << run.err;
    EXPECT_NE(run.err.find(test.message), std::string::npos) << run.err;
    if (test.exitStatus != 0)
    {
        EXPECT_EQ(folder.files(), (std::vector<std::string>{"cut.wav", "whole.wav"}));
        return;
    }
    EXPECT_EQ(readAudioFile(folder.path("out.wav")).frameCount(), kFrames / 2);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TruncatedInput,
    ::testing::Values(
        DamageCase{"File", false, false, 0,
                   "warning: cut.wav ends 0.10 s before its header says it does (a truncated "
                   "file?); rendering what there is"},
        DamageCase{"FileStrict", false, true, 1,
                   "ferrovane-host: cut.wav ends 0.10 s before its header says it does (a "
                   "truncated file?), and --strict refuses a damaged input\n"},
        DamageCase{"Pipe", true, false, 0,
                   "warning: standard input ends 0.10 s before its header says it does"},
        DamageCase{"PipeStrict", true, true, 1,
                   "ferrovane-host: standard input ends 0.10 s before its header says it does (a "
                   "truncated file?), and --strict refuses a damaged input\n"}),
    [](const auto& info) { return std::string(info.param.name); });

std::size_t beyondFullScale(const AudioBuffer& audio)
{
    std::size_t count = 0;
    for (const auto& channel : audio.channels)
        for (float sample : channel)
            count += std::fabs(sample) > 1.0f ? 1 : 0;
    return count;
}

// Integer samples beyond full scale are clipped (never wrapped) and
// counted; float samples keep them.
TEST(Clipping, IntegerSamplesThatClipAreCounted)
{
    ToolFolder folder;
    // Loud enough for the curve to rise past full scale.
    AudioBuffer input = testSignal(1, 6000, 48000.0);
    for (float& sample : input.channels[0])
        sample *= 3.0f;
    writeAudioFile(folder.path("in.wav"), input, SampleFormat::float32);
    const AudioBuffer expected = referenceRender(input, 512, {false, false, false},
                                                 [](double) { return reference::driveGain(1.0); });
    const std::size_t clipped = beyondFullScale(expected);
    ASSERT_GT(clipped, 0u);

    const ToolRun pcm =
        folder.run({"render", bundle(), "in.wav", "out.wav", "Drive=@1", "--pcm24"});
    ASSERT_EQ(pcm.exitStatus, 0) << pcm.err;
    EXPECT_NE(pcm.err.find("warning: " + std::to_string(clipped) +
                           " samples beyond full scale clipped in out.wav (24-bit WAV"),
              std::string::npos)
        << pcm.err;
    const AudioBuffer written = readAudioFile(folder.path("out.wav"));
    ASSERT_EQ(written.frameCount(), expected.frameCount());
    for (std::size_t i = 0; i < expected.frameCount(); ++i)
        ASSERT_NEAR(written.channels[0][i], std::clamp(expected.channels[0][i], -1.0f, 1.0f),
                    1.0 / (1 << 23))
            << "sample " << i;

    const ToolRun floats = folder.run({"render", bundle(), "in.wav", "float.wav", "Drive=@1"});
    ASSERT_EQ(floats.exitStatus, 0) << floats.err;
    EXPECT_EQ(floats.err.find("clipped"), std::string::npos) << floats.err;
    expectSameAudio(readAudioFile(folder.path("float.wav")), expected);
}

} // namespace
} // namespace ferrovane::host::testing
