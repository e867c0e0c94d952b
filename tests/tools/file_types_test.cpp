// The output's extension picks the file type, and --pcm16, --pcm24 and
// --float the samples: each type is written as libsndfile reads it back,
// float types with the plug-in's bits, integer types within their step, and
// float WAV with the extensible header other tools expect. "-" is standard
// output.

#include "reference_render.h"
#include "tool_runner.h"

#include "audio/audio_file.h"

#include "reference/reference_curve.h"

#include <gtest/gtest.h>

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>

namespace ferrovane::host::testing
{
namespace
{

constexpr std::size_t kFrames = 4800;

struct TypeCase
{
    const char* name;
    const char* output;
    std::vector<std::string> options;
    int format;       // what libsndfile reads back
    double tolerance; // 0: the same bits; below 0: a lossy codec, no sample check
};

void PrintTo(const TypeCase& test, std::ostream* out)
{
    *out << test.name;
}

class FileType : public ::testing::TestWithParam<TypeCase>
{
};

AudioBuffer expectedOutput(const AudioBuffer& input)
{
    // BW keeps the output within full scale, so that integer files hold it
    // without clipping.
    return referenceRender(input, 512, {false, true, false},
                           [](double) { return reference::driveGain(0.5); });
}

TEST_P(FileType, WrittenAsItsExtensionSays)
{
    const TypeCase& test = GetParam();
    ToolFolder folder;
    const AudioBuffer input = testSignal(2, kFrames, 48000.0);
    writeAudioFile(folder.path("in.wav"), input, SampleFormat::float32);
    std::vector<std::string> arguments{"render", bundle(), "in.wav", test.output, "BW=on"};
    arguments.insert(arguments.end(), test.options.begin(), test.options.end());
    const ToolRun run = folder.run(arguments);
    ASSERT_EQ(run.exitStatus, 0) << run.err;

    SF_INFO info{};
    SNDFILE* file = sf_open(folder.path(test.output).c_str(), SFM_READ, &info);
    ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
    sf_close(file);
    EXPECT_EQ(info.format, test.format) << std::hex << info.format;
    EXPECT_EQ(info.channels, 2);
    EXPECT_EQ(info.samplerate, 48000);
    if (test.tolerance < 0.0)
        return;
    const AudioBuffer written = readAudioFile(folder.path(test.output));
    const AudioBuffer expected = expectedOutput(input);
    if (test.tolerance == 0.0)
    {
        expectSameAudio(written, expected);
        return;
    }
    ASSERT_EQ(written.frameCount(), expected.frameCount());
    for (std::size_t c = 0; c < 2; ++c)
        for (std::size_t i = 0; i < kFrames; ++i)
            ASSERT_NEAR(written.channels[c][i], expected.channels[c][i], test.tolerance)
                << "channel " << c << ", sample " << i;
}

// Rounded to the nearest step: within half a step; with the triangular
// dither of one step that 16-bit samples get by default, within one and a half.
constexpr double kRounded16 = 0.5 / 32768.0;
constexpr double kDithered16 = 1.5 / 32768.0;
constexpr double kRounded24 = 0.5 / 8388608.0;

INSTANTIATE_TEST_SUITE_P(
    Types, FileType,
    ::testing::Values(
        TypeCase{"WavFloat", "out.wav", {}, SF_FORMAT_WAVEX | SF_FORMAT_FLOAT, 0.0},
        TypeCase{
            "WavPcm24", "out.WAV", {"--pcm24"}, SF_FORMAT_WAVEX | SF_FORMAT_PCM_24, kRounded24},
        TypeCase{"WavPcm16", "out.wav", {"--pcm16"}, SF_FORMAT_WAV | SF_FORMAT_PCM_16, kDithered16},
        TypeCase{"WavPcm16Undithered",
                 "out.wav",
                 {"--pcm16", "--dither", "none"},
                 SF_FORMAT_WAV | SF_FORMAT_PCM_16,
                 kRounded16},
        TypeCase{"Wave64", "out.w64", {}, SF_FORMAT_W64 | SF_FORMAT_FLOAT, 0.0},
        TypeCase{"Caf24", "out.caf", {"--pcm24"}, SF_FORMAT_CAF | SF_FORMAT_PCM_24, kRounded24},
        TypeCase{"AiffFloat", "out.aiff", {"--float"}, SF_FORMAT_AIFF | SF_FORMAT_FLOAT, 0.0},
        TypeCase{"Aif16", "out.aif", {"--pcm16"}, SF_FORMAT_AIFF | SF_FORMAT_PCM_16, kDithered16},
        TypeCase{"Flac", "out.flac", {}, SF_FORMAT_FLAC | SF_FORMAT_PCM_24, kRounded24},
        TypeCase{"Flac16", "out.flac", {"--pcm16"}, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, kDithered16},
        TypeCase{"Vorbis", "out.ogg", {}, SF_FORMAT_OGG | SF_FORMAT_VORBIS, -1.0},
        TypeCase{"Opus", "out.opus", {}, SF_FORMAT_OGG | SF_FORMAT_OPUS, -1.0},
        TypeCase{"Au", "out.au", {}, SF_FORMAT_AU | SF_FORMAT_FLOAT, 0.0},
        TypeCase{"TypeOverExtension",
                 "out.data",
                 {"--type", "flac"},
                 SF_FORMAT_FLAC | SF_FORMAT_PCM_24,
                 kRounded24}),
    [](const auto& info) { return std::string(info.param.name); });

std::uint16_t word16(const std::string& bytes, std::size_t at)
{
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                      static_cast<unsigned char>(bytes[at + 1]) << 8);
}

// WAVE_FORMAT_EXTENSIBLE (0xFFFE) with the IEEE float sub-format (3).
TEST(FileType, FloatWavCarriesTheExtensibleHeader)
{
    ToolFolder folder;
    const ToolRun run = folder.run({"render", bundle(), "--test-signal", "out.wav"});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    const std::string bytes = fileBytes(folder.path("out.wav"));
    ASSERT_GT(bytes.size(), 64u);
    ASSERT_EQ(bytes.substr(12, 4), "fmt ");
    EXPECT_EQ(word16(bytes, 20), 0xFFFE);
    EXPECT_EQ(word16(bytes, 20 + 24), 3);
}

// "-" writes to standard output (here a file, which WAV needs: a pipe takes
// only types that stream), and the summary goes to standard error.
TEST(FileType, DashIsStandardOutput)
{
    ToolFolder folder;
    const AudioBuffer input = testSignal(2, kFrames, 48000.0);
    writeAudioFile(folder.path("in.wav"), input, SampleFormat::float32);
    const ToolRun run = folder.run({"render", bundle(), "in.wav", "-", "BW=on"});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_NE(run.err.find("wrote standard output (32-bit float WAV)"), std::string::npos)
        << run.err;
    EXPECT_EQ(folder.files(), std::vector<std::string>{"in.wav"});
    std::ofstream(folder.path("copy.wav"), std::ios::binary) << run.out;
    expectSameAudio(readAudioFile(folder.path("copy.wav")), expectedOutput(input));
}

// A pipe takes only types that libsndfile writes without going back to the
// header: WAV and FLAC are refused before any audio is read, AU streams.
TEST(FileType, PipeTakesTypesThatStream)
{
    ToolFolder folder;
    const AudioBuffer input = testSignal(2, kFrames, 48000.0);
    writeAudioFile(folder.path("in.wav"), input, SampleFormat::float32);

    for (const char* type : {"wav", "flac"})
    {
        const ToolRun refused =
            folder.runIntoPipe({"render", bundle(), "in.wav", "-", "--type", type});
        EXPECT_EQ(refused.exitStatus, 1);
        EXPECT_NE(refused.err.find(" cannot be written to a pipe (its header is completed last); "
                                   "give --type with one of ogg, opus, au\n"),
                  std::string::npos)
            << refused.err;
        EXPECT_EQ(refused.out, "");
    }

    const ToolRun au =
        folder.runIntoPipe({"render", bundle(), "in.wav", "-", "--type", "au", "BW=on"});
    ASSERT_EQ(au.exitStatus, 0) << au.err;
    std::ofstream(folder.path("copy.au"), std::ios::binary) << au.out;
    expectSameAudio(readAudioFile(folder.path("copy.au")), expectedOutput(input));
    EXPECT_EQ(folder.files(), (std::vector<std::string>{"copy.au", "in.wav"}));
}

} // namespace
} // namespace ferrovane::host::testing
