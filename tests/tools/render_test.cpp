// `render` as a user runs it: the audio it writes is, bit for bit, what the
// kernel's reference gives for the same input, settings and block size, and
// parameter texts reach the plug-in through its own text parsing.

#include "reference_render.h"
#include "tool_runner.h"

#include "audio/audio_file.h"
#include "audio/default_signal.h"

#include "reference/reference_player.h"

#include <gtest/gtest.h>

#include <sndfile.h>

#include <algorithm>
#include <cmath>

namespace ferrovane::host::testing
{
namespace
{

// Drive values are normalized; each block's gain follows the gain law.
std::function<double(double)> driveCourse(std::function<double(double)> driveAt)
{
    return [driveAt](double time)
    {
        return reference::driveGain(driveAt(time));
    };
}

struct ReferenceCase
{
    const char* name;
    std::size_t channels; // 0: the built-in signal, no input file
    int blockSize;
    std::vector<std::string> settings;
    Switches switches;
    double drive;
};

void PrintTo(const ReferenceCase& test, std::ostream* out)
{
    *out << test.name;
}

class RenderAgainstReference : public ::testing::TestWithParam<ReferenceCase>
{
};

TEST_P(RenderAgainstReference, OutputHasTheReferenceBits)
{
    const ReferenceCase& test = GetParam();
    ToolFolder folder;
    std::vector<std::string> arguments{"render", bundle()};
    AudioBuffer input;
    if (test.channels == 0)
    {
        input = defaultSignal();
        arguments.push_back("--test-signal");
    }
    else
    {
        input = testSignal(test.channels, 12000, 44100.0);
        writeAudioFile(folder.path("in.wav"), input, SampleFormat::float32);
        arguments.push_back("in.wav");
    }
    arguments.push_back("out.wav");
    arguments.insert(arguments.end(), test.settings.begin(), test.settings.end());
    arguments.insert(arguments.end(), {"--block", std::to_string(test.blockSize)});

    const ToolRun run = folder.run(arguments);
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    const double drive = test.drive;
    expectSameAudio(readAudioFile(folder.path("out.wav")),
                    referenceRender(input, test.blockSize, test.switches,
                                    driveCourse([drive](double) { return drive; })));
}

INSTANTIATE_TEST_SUITE_P(
    Routes, RenderAgainstReference,
    ::testing::Values(
        ReferenceCase{
            "BuiltInSignalHq", 0, 512, {"Drive=@0.75", "HQ=@1"}, {true, false, false}, 0.75},
        ReferenceCase{"MonoHqBw", 1, 100, {"Drive=@1", "HQ=@1", "BW=@1"}, {true, true, false}, 1.0},
        ReferenceCase{"StereoBaseBw", 2, 37, {"Drive=@0.25", "BW=@1"}, {false, true, false}, 0.25},
        ReferenceCase{"StereoBaseDefaults", 2, 4096, {}, {false, false, false}, 0.5},
        ReferenceCase{"MonoBypass", 1, 512, {"Bypass=@1", "HQ=@1"}, {true, false, true}, 0.5}),
    [](const auto& info) { return std::string(info.param.name); });

// Each block takes the ramp's value at its start, and the last block its
// end value; the summary and a saved preset show where it ended.
TEST(Render, RampIsDeliveredAtBlockStartsAndEndsOnItsEndValue)
{
    ToolFolder folder;
    const AudioBuffer input = testSignal(2, 20000, 48000.0);
    writeAudioFile(folder.path("in.wav"), input, SampleFormat::float32);
    const ToolRun run =
        folder.run({"render", bundle(), "in.wav", "out.wav", "--ramp", "Drive=-18..18", "HQ=on",
                    "--block", "4096", "--save-preset", "end.vstpreset"});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_NE(run.out.find("automated: Drive, 2 points, from -18.00 dB to 18.00 dB"),
              std::string::npos)
        << run.out;
    const ToolRun saved = folder.run({"info", bundle(), "--preset", "end.vstpreset"});
    EXPECT_NE(saved.out.find("18.00 dB"), std::string::npos) << saved.out;

    const double duration = input.seconds();
    const double lastBlock = 4 * 4096 / 48000.0;
    expectSameAudio(
        readAudioFile(folder.path("out.wav")),
        referenceRender(
            input, 4096, {true, false, false},
            driveCourse([=](double time) { return time >= lastBlock ? 1.0 : time / duration; })));
}

TEST(Render, PointListHoldsItsEndsAndInterpolatesBetween)
{
    ToolFolder folder;
    const AudioBuffer input = testSignal(1, 24000, 48000.0);
    writeAudioFile(folder.path("in.wav"), input, SampleFormat::float32);
    const ToolRun run = folder.run({"render", bundle(), "in.wav", "out.wav", "--points",
                                    "Drive=0.1:@0.2,0.3:@1,0.3:@0", "--block", "512"});
    ASSERT_EQ(run.exitStatus, 0) << run.err;

    expectSameAudio(readAudioFile(folder.path("out.wav")),
                    referenceRender(input, 512, {false, false, false},
                                    driveCourse(
                                        [](double time)
                                        {
                                            if (time <= 0.1)
                                                return 0.2;
                                            if (time < 0.3)
                                                return 0.2 +
                                                       (1.0 - 0.2) * (time - 0.1) / (0.3 - 0.1);
                                            return 0.0;
                                        })));
}

// A switch steps at its point's sample, not at the next block start and
// not half-way to the next point: HQ=0:off,0.1:on turns HQ on at sample
// 4800 of 48 kHz audio, inside a 4096-sample block.
TEST(Render, SwitchStepsAtItsPointsTime)
{
    ToolFolder folder;
    const AudioBuffer input = testSignal(1, 12000, 48000.0);
    writeAudioFile(folder.path("in.wav"), input, SampleFormat::float32);
    const ToolRun run = folder.run({"render", bundle(), "in.wav", "out.wav", "--points",
                                    "HQ=0:off,0.1:on", "--block", "4096"});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_NE(run.out.find("automated: HQ, 2 points, from off to on"), std::string::npos)
        << run.out;

    const std::size_t step = 4800;
    reference::Player player(1);
    AudioBuffer expected = input;
    for (std::size_t start = 0; start < input.frameCount();)
    {
        const std::size_t end =
            std::min({start + 4096, input.frameCount(), start < step ? step : input.frameCount()});
        player.hq = start >= step;
        player.play(0, input.channels[0].data() + start, expected.channels[0].data() + start,
                    static_cast<int>(end - start));
        start = end;
    }
    expectSameAudio(readAudioFile(folder.path("out.wav")), expected);
}

// Texts go through the plug-in's getParamValueByString: each pair of
// renders must give the same bits.
TEST(Render, ParameterTextsMeanWhatThePluginSays)
{
    ToolFolder folder;
    writeAudioFile(folder.path("in.wav"), testSignal(2, 6000, 48000.0), SampleFormat::float32);
    const std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>> same{
        {{"Drive=+9", "HQ=on"}, {"Drive=@0.75", "HQ=@1"}},
        {{"Drive=9 dB", "BW=on"}, {"0=@0.75", "4=@1"}},
        {{"drive=-18", "hq=off"}, {"Drive=@0", "HQ=@0"}},
    };
    for (const auto& [texts, values] : same)
    {
        std::vector<std::string> first{"render", bundle(), "in.wav", "a.wav"};
        first.insert(first.end(), texts.begin(), texts.end());
        std::vector<std::string> second{"render", bundle(), "in.wav", "b.wav"};
        second.insert(second.end(), values.begin(), values.end());
        const ToolRun a = folder.run(first);
        const ToolRun b = folder.run(second);
        ASSERT_EQ(a.exitStatus, 0) << a.err;
        ASSERT_EQ(b.exitStatus, 0) << b.err;
        expectSameAudio(readAudioFile(folder.path("a.wav")), readAudioFile(folder.path("b.wav")));
    }

    const ToolRun shown = folder.run({"render", bundle(), "in.wav", "c.wav", "Drive=+9", "HQ=on"});
    EXPECT_NE(shown.out.find("Drive 9.00 dB"), std::string::npos) << shown.out;
    EXPECT_NE(shown.out.find("HQ on"), std::string::npos) << shown.out;
}

} // namespace
} // namespace ferrovane::host::testing
