// Input that ends before its header says it does, or that cannot be decoded
// in the middle, is rendered as far as it goes with a warning, or refused
// with --strict (then nothing is written); whether the file is read as a
// file or through a pipe. Integer samples that clip are counted.

#include "reference_render.h"
#include "tool_runner.h"

#include "audio/audio_file.h"

#include "reference/reference_curve.h"

#include <gtest/gtest.h>

#include <sndfile.h>

#include <cmath>
#include <functional>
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
                   "file?); the output holds what there is"},
        DamageCase{"FileStrict", false, true, 1,
                   "ferrovane-host: cut.wav ends 0.10 s before its header says it does (a "
                   "truncated file?), and --strict refuses a damaged input\n"},
        DamageCase{"Pipe", true, false, 0,
                   "warning: standard input ends 0.10 s before its header says it does"},
        DamageCase{"PipeStrict", true, true, 1,
                   "ferrovane-host: standard input ends 0.10 s before its header says it does (a "
                   "truncated file?), and --strict refuses a damaged input\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// GSM 6.10 in WAV (which libsndfile reads without seeking) and Ogg Vorbis
// through libsndfile; the others through the tool's own writer.
void writeInput(const std::string& path, const std::string& type)
{
    if (type != "gsm.wav" && type != "ogg")
    {
        writeAudioFile(path, testSignal(2, kFrames, 48000.0),
                       type == "flac" ? SampleFormat::pcm24 : SampleFormat::float32);
        return;
    }
    const bool gsm = type == "gsm.wav";
    SF_INFO info{};
    info.samplerate = gsm ? 8000 : 48000;
    info.channels = 1;
    info.format = gsm ? SF_FORMAT_WAV | SF_FORMAT_GSM610 : SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_NE(file, nullptr);
    const AudioBuffer signal = testSignal(1, kFrames, info.samplerate);
    sf_write_float(file, signal.channels[0].data(), static_cast<sf_count_t>(kFrames));
    sf_close(file);
}

class TruncatedType : public ::testing::TestWithParam<std::string>
{
};

// Cut in half, each type is rendered as far as it goes with one warning, and
// refused with --strict, whatever its header and libsndfile's notes say.
TEST_P(TruncatedType, WarnsOrIsRefused)
{
    ToolFolder folder;
    const std::string whole = "whole." + GetParam();
    const std::string cut = "cut." + GetParam();
    writeInput(folder.path(whole), GetParam());
    const std::string bytes = fileBytes(folder.path(whole));
    std::ofstream(folder.path(cut), std::ios::binary) << bytes.substr(0, bytes.size() / 2);

    const ToolRun run = folder.run({"render", bundle(), cut, "out.wav"});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(occurrences(run.err, "warning: " + cut + " ends "), 1u) << run.err;
    EXPECT_EQ(occurrences(run.err, "warning:"), 1u) << run.err;
    const std::size_t rendered = readAudioFile(folder.path("out.wav")).frameCount();
    EXPECT_GT(rendered, 0u);
    EXPECT_EQ(rendered, readAudioFile(folder.path(cut)).frameCount());

    const ToolRun strict = folder.run({"render", bundle(), cut, "strict.wav", "--strict"});
    EXPECT_EQ(strict.exitStatus, 1) << strict.err;
    EXPECT_EQ(occurrences(strict.err, cut + " ends "), 1u) << strict.err;
    EXPECT_EQ(folder.files(), (std::vector<std::string>{cut, "out.wav", whole}));
}

INSTANTIATE_TEST_SUITE_P(Types, TruncatedType,
                         ::testing::Values("wav", "w64", "caf", "aiff", "au", "flac", "gsm.wav"),
                         [](const auto& info)
                         { return info.param == "gsm.wav" ? std::string("gsm") : info.param; });

class PipedType : public ::testing::TestWithParam<std::string>
{
};

// Whole files on a pipe are rendered whole, without a warning: also the
// types libsndfile reads only from a file it can seek in.
TEST_P(PipedType, RenderedWhole)
{
    ToolFolder folder;
    const std::string input = "in." + GetParam();
    writeInput(folder.path(input), GetParam());
    const ToolRun run =
        folder.run({"render", bundle(), "-", "out.wav"}, fileBytes(folder.path(input)));
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(run.err.find("warning"), std::string::npos) << run.err;
    EXPECT_EQ(readAudioFile(folder.path("out.wav")).frameCount(), kFrames);
}

INSTANTIATE_TEST_SUITE_P(Types, PipedType,
                         ::testing::Values("wav", "w64", "caf", "aiff", "au", "flac"),
                         [](const auto& info) { return info.param; });

// A stream's header may leave its sizes open (all ones): it promises no
// length, so nothing is missing, and the output (RF64 while its length is
// unknown) ends as a plain WAV of all the audio.
TEST(OpenLength, StreamIsRenderedWholeWithoutAWarning)
{
    ToolFolder folder;
    writeInput(folder.path("in.wav"), "wav");
    std::string bytes = fileBytes(folder.path("in.wav"));
    bytes.replace(4, 4, 4, '\xFF');
    bytes.replace(bytes.find("data") + 4, 4, 4, '\xFF');
    const ToolRun run = folder.run({"render", bundle(), "-", "out.wav"}, bytes);
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(run.err.find("warning"), std::string::npos) << run.err;
    EXPECT_EQ(fileBytes(folder.path("out.wav")).substr(0, 4), "RIFF");
    EXPECT_EQ(readAudioFile(folder.path("out.wav")).frameCount(), kFrames);
}

class DamagedInTheMiddle : public ::testing::TestWithParam<DamageCase>
{
};

// A FLAC with 2000 bytes of its middle overwritten: reading goes on after
// the frames that cannot be decoded, which are silence in the output (so
// that what follows keeps its time), and the warning says where they are.
TEST_P(DamagedInTheMiddle, GoesOnPastTheDamage)
{
    const DamageCase& test = GetParam();
    ToolFolder folder;
    writeAudioFile(folder.path("whole.flac"), testSignal(2, 48000, 48000.0), SampleFormat::pcm24);
    std::string bytes = fileBytes(folder.path("whole.flac"));
    for (std::size_t i = 0; i < 2000; ++i)
        bytes[bytes.size() / 2 + i] = static_cast<char>(i * 37);
    std::ofstream(folder.path("in.flac"), std::ios::binary) << bytes;

    std::vector<std::string> arguments{"render", bundle(), test.fromPipe ? "-" : "in.flac",
                                       "out.wav"};
    if (test.strict)
        arguments.push_back("--strict");
    const ToolRun run = test.fromPipe ? folder.run(arguments, bytes) : folder.run(arguments);
    EXPECT_EQ(run.exitStatus, test.exitStatus) << run.err;
    EXPECT_EQ(occurrences(run.err, "ferrovane-host: "), 1u) << run.err;
    EXPECT_EQ(occurrences(run.err, test.message), 1u) << run.err;
    if (test.exitStatus != 0)
    {
        EXPECT_EQ(folder.files(), (std::vector<std::string>{"in.flac", "whole.flac"}));
        return;
    }
    ASSERT_EQ(folder.run({"render", bundle(), "whole.flac", "whole.wav"}).exitStatus, 0);
    const AudioBuffer expected = readAudioFile(folder.path("whole.wav"));
    const AudioBuffer written = readAudioFile(folder.path("out.wav"));
    ASSERT_EQ(written.frameCount(), expected.frameCount());
    std::size_t silenced = 0;
    for (std::size_t f = 0; f < expected.frameCount(); ++f)
        if (written.channels[0][f] != expected.channels[0][f] ||
            written.channels[1][f] != expected.channels[1][f])
        {
            ++silenced;
            ASSERT_EQ(written.channels[0][f], 0.0f) << "frame " << f;
            ASSERT_EQ(written.channels[1][f], 0.0f) << "frame " << f;
        }
    EXPECT_GT(silenced, 0u);
    EXPECT_LT(silenced, 48000u / 4);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedInTheMiddle,
    ::testing::Values(
        DamageCase{"File", false, false, 0,
                   "ferrovane-host: warning: in.flac is "
                   "damaged at "},
        DamageCase{"Pipe", true, false, 0,
                   " of its audio cannot be decoded; the output holds silence in its place\n"},
        DamageCase{"Strict", false, true, 1,
                   " of its audio cannot be decoded, and --strict refuses a "
                   "damaged input\n"}),
    [](const auto& info) { return std::string(info.param.name); });

struct EmptyCase
{
    const char* name;
    const char* type;
    // What is done to a whole file of the type.
    std::function<void(std::string&)> damage;
    const char* message;
};

void PrintTo(const EmptyCase& test, std::ostream* out)
{
    *out << test.name;
}

class NoAudio : public ::testing::TestWithParam<EmptyCase>
{
};

// An input from which no audio can be read is an error, never an empty
// output reported as written.
TEST_P(NoAudio, IsAnErrorAndWritesNothing)
{
    const EmptyCase& test = GetParam();
    ToolFolder folder;
    const std::string input = std::string("in.") + test.type;
    writeInput(folder.path(input), test.type);
    std::string bytes = fileBytes(folder.path(input));
    test.damage(bytes);
    std::ofstream(folder.path(input), std::ios::binary | std::ios::trunc) << bytes;

    const ToolRun run = folder.run({"render", bundle(), input, "out.wav", "--quiet"});
    EXPECT_EQ(run.exitStatus, 1) << run.err;
    EXPECT_EQ(occurrences(run.err, "ferrovane-host: "), 1u) << run.err;
    EXPECT_NE(run.err.find(test.message), std::string::npos) << run.err;
    EXPECT_EQ(folder.files(), std::vector<std::string>{input});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NoAudio,
    ::testing::Values(
        // A data size of 0 with the audio after it, in a file whose RIFF
        // size gives its length: a writer that finished said it holds
        // nothing (where the RIFF size is not filled in either, the 0 is a
        // streaming writer's placeholder and the file is read to its end).
        EmptyCase{"WavWithDataSizeZero", "wav",
                  [](std::string& bytes) { bytes.replace(bytes.find("data") + 4, 4, 4, '\0'); },
                  "cannot render in.wav: it holds no audio by its header, though 76800 bytes "
                  "follow it"},
        // What a recorder that never finished leaves: the audio, but a size of 0.
        EmptyCase{"AiffWithDataSizeZero", "aiff",
                  [](std::string& bytes)
                  { bytes.replace(bytes.find("SSND") + 4, 4, std::string("\0\0\0\x08", 4)); },
                  "cannot render in.aiff: it holds no audio by its header, though 76800 bytes "
                  "follow it"},
        // Ogg cut after its headers, inside the first audio page.
        EmptyCase{"OggCutEarly", "ogg", [](std::string& bytes) { bytes.resize(5000); },
                  "cannot render in.ogg: it holds no audio"}),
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
