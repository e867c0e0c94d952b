// Integer samples are rounded to the nearest step, with triangular dither
// for 16-bit samples unless --dither none; samples that are not finite are
// counted in one warning and written as silence where the file cannot hold
// them; an output too large for its type is refused before any audio is
// read.

#include "reference_render.h"
#include "tool_runner.h"

#include "audio/audio_file.h"

#include "reference/reference_curve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <unistd.h>

namespace ferrovane::host::testing
{
namespace
{

constexpr std::size_t kFrames = 19200;

struct Errors
{
    double mean; // in steps
    double largest;
};

Errors errorsInSteps(const AudioBuffer& written, const AudioBuffer& expected, double steps)
{
    Errors errors{0.0, 0.0};
    std::size_t count = 0;
    for (std::size_t c = 0; c < expected.channelCount(); ++c)
        for (std::size_t i = 0; i < expected.frameCount(); ++i, ++count)
        {
            const double error = (written.channels[c][i] - expected.channels[c][i]) * steps;
            errors.mean += error;
            errors.largest = std::max(errors.largest, std::fabs(error));
        }
    errors.mean /= static_cast<double>(count);
    return errors;
}

TEST(IntegerSamples, RoundedToNearestAndDitheredAlike)
{
    ToolFolder folder;
    const AudioBuffer input = testSignal(2, kFrames, 48000.0);
    writeAudioFile(folder.path("in.wav"), input, SampleFormat::float32);
    // BW keeps the output within full scale: nothing clips.
    const AudioBuffer expected = referenceRender(input, 512, {false, true, false},
                                                 [](double) { return reference::driveGain(0.5); });
    for (const char* name : {"dithered.wav", "again.wav", "plain.wav", "plain24.wav"})
    {
        std::vector<std::string> arguments{"render", bundle(), "in.wav", name, "BW=on"};
        if (std::string(name) != "plain24.wav")
            arguments.push_back("--pcm16");
        else
            arguments.push_back("--pcm24");
        if (std::string(name) == "plain.wav")
            arguments.insert(arguments.end(), {"--dither", "none"});
        const ToolRun run = folder.run(arguments);
        ASSERT_EQ(run.exitStatus, 0) << run.err;
    }
    EXPECT_EQ(fileBytes(folder.path("dithered.wav")), fileBytes(folder.path("again.wav")));
    EXPECT_NE(fileBytes(folder.path("dithered.wav")), fileBytes(folder.path("plain.wav")));

    const Errors plain = errorsInSteps(readAudioFile(folder.path("plain.wav")), expected, 32768.0);
    EXPECT_LE(plain.largest, 0.5);
    EXPECT_LT(std::fabs(plain.mean), 0.02);
    const Errors plain24 =
        errorsInSteps(readAudioFile(folder.path("plain24.wav")), expected, 8388608.0);
    EXPECT_LE(plain24.largest, 0.5);
    EXPECT_LT(std::fabs(plain24.mean), 0.02);
    const Errors dithered =
        errorsInSteps(readAudioFile(folder.path("dithered.wav")), expected, 32768.0);
    EXPECT_LE(dithered.largest, 1.5);
    EXPECT_GT(dithered.largest, 0.5);
    EXPECT_LT(std::fabs(dithered.mean), 0.02);
}

// Samples already on the 16-bit grid have nothing to lose in rounding: a
// 16-bit input through Bypass comes out as it went in, and silence stays
// silence, though 16-bit samples are dithered by default; --dither tpdf
// does the same at 24 bits.
TEST(IntegerSamples, SamplesOnTheGridAreCopied)
{
    ToolFolder folder;
    AudioBuffer input = testSignal(2, kFrames, 48000.0);
    for (auto& channel : input.channels)
        std::fill(channel.begin() + kFrames / 2, channel.end(), 0.0f);
    writeAudioFile(folder.path("in16.wav"), input, SampleFormat::pcm16);
    const AudioBuffer in16 = readAudioFile(folder.path("in16.wav"));
    for (const std::vector<std::string>& format :
         {std::vector<std::string>{"--pcm16"}, {"--pcm24", "--dither", "tpdf"}})
    {
        std::vector<std::string> arguments{"render", bundle(), "in16.wav", "out.wav", "Bypass=On"};
        arguments.insert(arguments.end(), format.begin(), format.end());
        const ToolRun run = folder.run(arguments);
        ASSERT_EQ(run.exitStatus, 0) << run.err;
        expectSameAudio(readAudioFile(folder.path("out.wav")), in16);
    }
}

struct NonFiniteCase
{
    const char* name;
    std::vector<std::string> output; // OUT and its options
    bool kept;                       // NaN read back where it was, else silence
};

void PrintTo(const NonFiniteCase& test, std::ostream* out)
{
    *out << test.name;
}

class NonFinite : public ::testing::TestWithParam<NonFiniteCase>
{
};

TEST_P(NonFinite, CountedOnceAndSilencedWhereTheFileCannotHoldThem)
{
    const NonFiniteCase& test = GetParam();
    ToolFolder folder;
    // The base route passes a NaN through as a NaN, at its own sample.
    AudioBuffer input = testSignal(2, kFrames, 48000.0);
    input.channels[1][4800] = std::nanf("");
    input.channels[0][9600] = std::nanf("");
    writeAudioFile(folder.path("in.wav"), input, SampleFormat::float32);

    std::vector<std::string> arguments{"render", bundle(), "in.wav"};
    arguments.insert(arguments.end(), test.output.begin(), test.output.end());
    const ToolRun run = folder.run(arguments);
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    const std::string out = test.output.front();
    const std::string expected =
        "warning: 2 samples from the plug-in not finite (NaN or "
        "infinity) in channels 1 and 2, the first at 0.10 s; " +
        std::string(test.kept ? "written as they are to " + out : "written as silence in " + out);
    EXPECT_EQ(occurrences(run.err, expected), 1u) << run.err;
    EXPECT_EQ(occurrences(run.err, "warning:"), 1u) << run.err;

    const AudioBuffer written = readAudioFile(folder.path(out));
    ASSERT_EQ(written.frameCount(), kFrames);
    for (const auto& [channel, frame] : {std::pair{1, 4800}, std::pair{0, 9600}})
    {
        const float sample = written.channels[channel][frame];
        if (test.kept)
            EXPECT_TRUE(std::isnan(sample));
        else
            EXPECT_EQ(sample, 0.0f);
    }
}

// Before the hundredths of a second show, the place is a sample.
TEST(NonFiniteSamples, EarlyOneIsPlacedBySample)
{
    ToolFolder folder;
    AudioBuffer input = testSignal(1, kFrames, 48000.0);
    input.channels[0][100] = std::nanf("");
    writeAudioFile(folder.path("in.wav"), input, SampleFormat::float32);
    const ToolRun run = folder.run({"render", bundle(), "in.wav", "out.wav", "--pcm16"});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(occurrences(run.err,
                          "warning: 1 sample from the plug-in not finite (NaN or infinity) "
                          "in channel 1, the first at sample 100; written as silence in "
                          "out.wav\n"),
              1u)
        << run.err;
}

INSTANTIATE_TEST_SUITE_P(Outputs, NonFinite,
                         ::testing::Values(NonFiniteCase{"Float", {"out.wav"}, true},
                                           NonFiniteCase{"Pcm16", {"out.wav", "--pcm16"}, false},
                                           NonFiniteCase{"Flac", {"out.flac"}, false},
                                           NonFiniteCase{"Au24", {"out.au", "--pcm24"}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A Wave64 input whose header promises more float audio than 4 GiB, made
// sparse so that it takes no room on disk: as AIFF it would outgrow the
// 32-bit sizes of the AIFF header, and is refused before anything is
// rendered. Just over the limit, the sizes are said in bytes.
TEST(OutputSize, AiffThatCannotHoldTheAudioIsRefusedFirst)
{
    const std::pair<std::uint64_t, std::string> cases[] = {
        {5ull << 30, "5.00 GiB, more than the 4 GiB"},
        {4ull << 30, "4294967296 bytes, more than the 4294963199 bytes"},
    };
    for (const auto& [audioBytes, sizes] : cases)
    {
        ToolFolder folder;
        writeAudioFile(folder.path("small.w64"), testSignal(2, 480, 48000.0),
                       SampleFormat::float32);
        std::string bytes = fileBytes(folder.path("small.w64"));
        const auto data = bytes.find("data");
        ASSERT_NE(data, std::string::npos);
        const std::uint64_t chunk = 24 + audioBytes;
        const std::uint64_t total = data + chunk;
        std::memcpy(&bytes[data + 16], &chunk, 8);
        std::memcpy(&bytes[16], &total, 8);
        bytes.resize(data + 24);
        std::ofstream(folder.path("huge.w64"), std::ios::binary) << bytes;
        ASSERT_EQ(::truncate(folder.path("huge.w64").c_str(), static_cast<off_t>(total)), 0);

        const ToolRun run = folder.run({"render", bundle(), "huge.w64", "out.aiff"});
        EXPECT_EQ(run.exitStatus, 1);
        EXPECT_EQ(occurrences(run.err, "ferrovane-host: "), 1u) << run.err;
        EXPECT_NE(run.err.find("cannot write out.aiff: the audio takes " + sizes +
                               " an AIFF file holds (as 32-bit float AIFF); "),
                  std::string::npos)
            << run.err;
        EXPECT_EQ(folder.files(), (std::vector<std::string>{"huge.w64", "small.w64"}));
    }
}

} // namespace
} // namespace ferrovane::host::testing
