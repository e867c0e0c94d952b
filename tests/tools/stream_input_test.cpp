// WAV streams as writers that cannot seek back leave them: a data size that
// stands for "not known yet" is read to the stream's end, without a warning
// and with --strict too, and gives no length to spread a ramp over; saved
// to a file, it is read to the file's end (whole frames), which gives the
// length. A real size is kept to. No chunk size a stream claims makes the tool take memory
// for it: run under a hard memory limit, a regression fails here.

#include "tool_runner.h"

#include "audio/audio_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>

namespace ferrovane::host::testing
{
namespace
{

constexpr std::size_t kFrames = 4800;
constexpr std::size_t kChannels = 2;
constexpr std::size_t kMemoryLimit = std::size_t{256} << 20;

std::string number(std::uint64_t value, std::size_t bytes, bool bigEndian = false)
{
    std::string text;
    for (std::size_t i = 0; i < bytes; ++i)
        text += static_cast<char>(value >> (8 * (bigEndian ? bytes - 1 - i : i)));
    return text;
}

std::string chunk(const std::string& id, const std::string& body, bool bigEndian = false)
{
    return id + number(body.size(), 4, bigEndian) + body + std::string(body.size() % 2, '\0');
}

// 16-bit stereo samples, a pattern that any shift by a byte or a frame shows.
std::string samples(std::size_t frames, bool bigEndian = false)
{
    std::string bytes;
    for (std::size_t i = 0; i < frames * kChannels; ++i)
        bytes += number(static_cast<std::uint16_t>((i * 7919) % 20000 - 10000), 2, bigEndian);
    return bytes;
}

std::string format(bool bigEndian = false)
{
    return number(1, 2, bigEndian) + number(kChannels, 2, bigEndian) + number(48000, 4, bigEndian) +
           number(48000 * 2 * kChannels, 4, bigEndian) + number(2 * kChannels, 2, bigEndian) +
           number(16, 2, bigEndian);
}

// The real size, in place of one given.
constexpr std::optional<std::uint32_t> kReal;

// A WAV of these sizes in its header, with these chunks before the format
// chunk and after the audio.
std::string wave(std::optional<std::uint32_t> riffSize, std::optional<std::uint32_t> dataSize,
                 const std::string& before = "", const std::string& after = "",
                 std::size_t frames = kFrames, const std::string& tag = "RIFF")
{
    const bool bigEndian = tag == "RIFX";
    const std::string audio = samples(frames, bigEndian);
    const std::string body = "WAVE" + before + chunk("fmt ", format(bigEndian), bigEndian) +
                             "data" + number(dataSize.value_or(audio.size()), 4, bigEndian) +
                             audio + after;
    return tag + number(riffSize.value_or(body.size()), 4, bigEndian) + body;
}

// An RF64 whose ds64 chunk gives this data size (the real one when empty),
// with a chunk after the audio unless told otherwise.
std::string rf64(std::optional<std::uint64_t> dataSize,
                 const std::string& after = chunk("LIST", std::string(100, 'x')))
{
    const std::string audio = samples(kFrames);
    const std::string ds64 = number(0, 8) + number(dataSize.value_or(audio.size()), 8) +
                             number(kFrames, 8) + number(0, 4);
    return "RF64" + number(0xFFFFFFFFu, 4) + "WAVE" + chunk("ds64", ds64) +
           chunk("fmt ", format()) + "data" + number(0xFFFFFFFFu, 4) + audio + after;
}

struct StreamCase
{
    const char* name;
    std::string input;
    std::vector<std::string> options;
    int exitStatus;
    // The one line of the tool's own on standard error; empty for none.
    std::string message;
    // Frames of the output, whose audio is then that of the same samples
    // read from an intact file; 0 for no output.
    std::size_t frames;
};

void PrintTo(const StreamCase& test, std::ostream* out)
{
    *out << test.name;
}

class WaveStream : public ::testing::TestWithParam<StreamCase>
{
};

TEST_P(WaveStream, IsReadAsItsWriterMeantIt)
{
    const StreamCase& test = GetParam();
    ToolFolder folder;
    std::vector<std::string> arguments{"render", bundle(), "-", "out.wav"};
    arguments.insert(arguments.end(), test.options.begin(), test.options.end());
    Surroundings limits;
    limits.memoryLimit = kMemoryLimit;
    limits.processorSeconds = 10;
    const ToolRun run = folder.run(arguments, test.input, limits);

    EXPECT_EQ(run.exitStatus, test.exitStatus) << run.err;
    EXPECT_EQ(occurrences(run.err, "ferrovane-host: "), test.message.empty() ? 0u : 1u) << run.err;
    if (!test.message.empty())
    {
        EXPECT_EQ(occurrences(run.err, "ferrovane-host: " + test.message + "\n"), 1u) << run.err;
    }
    if (test.frames == 0)
    {
        EXPECT_EQ(folder.files(), std::vector<std::string>{});
        return;
    }
    ASSERT_EQ(folder.files(), std::vector<std::string>{"out.wav"});
    std::ofstream(folder.path("intact.wav"), std::ios::binary)
        << wave(kReal, kReal, "", "", test.frames);
    std::vector<std::string> fromFile{"render", bundle(), "intact.wav", "reference.wav"};
    fromFile.insert(fromFile.end(), test.options.begin(), test.options.end());
    const ToolRun reference = folder.run(fromFile);
    ASSERT_EQ(reference.exitStatus, 0) << reference.err;
    const AudioBuffer written = readAudioFile(folder.path("out.wav"));
    const AudioBuffer expected = readAudioFile(folder.path("reference.wav"));
    EXPECT_EQ(written.frameCount(), test.frames);
    EXPECT_EQ(written.channels, expected.channels);
}

const std::string kUnknownRamp = "--ramp spans the whole input, whose length its header does not "
                                 "give; use --points with times in seconds";
constexpr std::uint32_t kSox = 0x7FFFF000u;

INSTANTIATE_TEST_SUITE_P(
    Cases, WaveStream,
    ::testing::Values(
        StreamCase{"Sox", wave(kSox + 36, kSox), {}, 0, "", kFrames},
        StreamCase{"SoxStrict", wave(kSox + 36, kSox), {"--strict"}, 0, "", kFrames},
        StreamCase{
            "SoxRamp", wave(kSox + 36, kSox), {"--ramp", "Drive=-18..18"}, 1, kUnknownRamp, 0},
        StreamCase{"Ffmpeg", wave(0xFFFFFFFFu, 0xFFFFFFFFu), {"--strict"}, 0, "", kFrames},
        // 2 GiB rounded down to whole frames.
        StreamCase{"RoundedToFrames",
                   wave(kReal, 0x7FFFFFFCu),
                   {"--ramp", "Drive=-18..18"},
                   1,
                   kUnknownRamp,
                   0},
        // Sizes filled in at the end, which a pipe never gets to.
        StreamCase{"SizesLeftAtZero", wave(0, 0), {}, 0, "", kFrames},
        StreamCase{"BigEndian", wave(kSox + 36, kSox, "", "", kFrames, "RIFX"), {}, 0, "", kFrames},
        // Real sizes are kept to: what follows the audio is not read as audio,
        // a stream cut short still says so, and a ramp spans the length.
        StreamCase{"ChunkAfterTheAudio",
                   wave(kReal, kReal, "", chunk("LIST", std::string(1000, 'x'))),
                   {"--strict"},
                   0,
                   "",
                   kFrames},
        StreamCase{"CutShort",
                   wave(kReal, 2 * kFrames * 2 * kChannels),
                   {},
                   0,
                   "warning: standard input ends 0.10 s before its header says it does (a "
                   "truncated file?); the output holds what there is",
                   kFrames},
        StreamCase{"RampOverTheHeadersLength",
                   wave(kReal, kReal, chunk("JUNK", std::string(28, '\0'))),
                   {"--ramp", "Drive=-18..18"},
                   0,
                   "",
                   kFrames},
        StreamCase{"Rf64", rf64(std::nullopt), {"--strict"}, 0, "", kFrames},
        StreamCase{"Rf64SizeLeftAtZero", rf64(0), {"--ramp", "Drive=-18..18"}, 1, kUnknownRamp, 0},
        // Chunk sizes that libsndfile would trust, buffering what they claim.
        StreamCase{"HugeFactChunk",
                   wave(kReal, kReal, "fact" + number(0xFFFFFFF7u, 4) + number(0, 4), "", 4),
                   {},
                   1,
                   "cannot read standard input: it ends inside its header, in its \"fact\" "
                   "chunk of 4294967287 bytes, before any audio",
                   0},
        StreamCase{"HugeListChunk",
                   wave(kReal, kReal, "LIST" + number(0x7FFFFFF0u, 4) + "INFO", "", 50),
                   {},
                   1,
                   "cannot read standard input: it ends inside its header, in its \"LIST\" "
                   "chunk of 2147483632 bytes, before any audio",
                   0},
        StreamCase{"HugeFormatChunk",
                   "RIFF" + number(0xFFFFFFFFu, 4) + "WAVE" + "fmt " + number(0xFFFFFFF0u, 4) +
                       format(),
                   {},
                   1,
                   "cannot read standard input: its format chunk claims 4294967280 bytes, which "
                   "no format takes",
                   0},
        StreamCase{"EndsInsideItsFirstBytes",
                   "RIFF" + number(36, 2),
                   {},
                   1,
                   "cannot read standard input: it ends inside its header, before any audio",
                   0},
        StreamCase{"AudioBeforeFormat",
                   "RIFF" + number(0xFFFFFFFFu, 4) + "WAVE" + "data" + number(0xFFFFFFFFu, 4) +
                       samples(10),
                   {},
                   1,
                   "cannot read standard input: its audio comes before its format chunk",
                   0}),
    [](const auto& info) { return std::string(info.param.name); });

class WaveFile : public ::testing::TestWithParam<StreamCase>
{
};

// The same headers in a file, which the tool can measure.
TEST_P(WaveFile, IsReadToItsEnd)
{
    const StreamCase& test = GetParam();
    ToolFolder folder;
    std::ofstream(folder.path("in.wav"), std::ios::binary) << test.input;
    std::vector<std::string> arguments{"render", bundle(), "in.wav", "out.wav"};
    arguments.insert(arguments.end(), test.options.begin(), test.options.end());
    const ToolRun run = folder.run(arguments);

    EXPECT_EQ(run.exitStatus, test.exitStatus) << run.err;
    EXPECT_EQ(occurrences(run.err, "ferrovane-host: "), test.message.empty() ? 0u : 1u) << run.err;
    if (!test.message.empty())
    {
        EXPECT_EQ(occurrences(run.err, "ferrovane-host: " + test.message + "\n"), 1u) << run.err;
    }
    if (test.frames == 0)
    {
        EXPECT_EQ(folder.files(), std::vector<std::string>{"in.wav"});
        return;
    }
    std::ofstream(folder.path("intact.wav"), std::ios::binary)
        << wave(kReal, kReal, "", "", test.frames);
    std::vector<std::string> fromIntact{"render", bundle(), "intact.wav", "reference.wav"};
    fromIntact.insert(fromIntact.end(), test.options.begin(), test.options.end());
    const ToolRun reference = folder.run(fromIntact);
    ASSERT_EQ(reference.exitStatus, 0) << reference.err;
    const AudioBuffer written = readAudioFile(folder.path("out.wav"));
    const AudioBuffer expected = readAudioFile(folder.path("reference.wav"));
    EXPECT_EQ(written.frameCount(), test.frames);
    EXPECT_EQ(written.channels, expected.channels);
}

const std::string kCutShort =
    "in.wav ends 0.10 s before its header says it does (a truncated file?)";

INSTANTIATE_TEST_SUITE_P(
    Cases, WaveFile,
    ::testing::Values(
        StreamCase{"Sox", wave(kSox + 36, kSox), {"--strict"}, 0, "", kFrames},
        // A length to spread a ramp over, as from an intact file.
        StreamCase{"SoxRamp", wave(kSox + 36, kSox), {"--ramp", "Drive=-18..18"}, 0, "", kFrames},
        StreamCase{"Ffmpeg", wave(0xFFFFFFFFu, 0xFFFFFFFFu), {"--strict"}, 0, "", kFrames},
        StreamCase{"AllOnesButTheTop", wave(kReal, 0x7FFFFFFFu), {"--strict"}, 0, "", kFrames},
        StreamCase{"RoundedToFrames", wave(kReal, 0x7FFFFFFCu), {"--strict"}, 0, "", kFrames},
        StreamCase{"SizesLeftAtZero", wave(0, 0), {"--strict"}, 0, "", kFrames},
        StreamCase{"BigEndian",
                   wave(kSox + 36, kSox, "", "", kFrames, "RIFX"),
                   {"--strict"},
                   0,
                   "",
                   kFrames},
        // A chunk before the audio, and a writer stopped inside a frame.
        StreamCase{"WholeFramesOnly",
                   wave(kSox + 36, kSox, chunk("LIST", std::string(100, 'x')), std::string(3, 'x')),
                   {"--strict"},
                   0,
                   "",
                   kFrames},
        StreamCase{"Rf64SizeLeftAtZero", rf64(0, ""), {"--strict"}, 0, "", kFrames},
        StreamCase{"Rf64SizeAllOnes", rf64(~std::uint64_t{0}, ""), {"--strict"}, 0, "", kFrames},
        // Real sizes are kept to: what follows the audio is not read as
        // audio, and a file cut short still says so.
        StreamCase{"ChunkAfterTheAudio",
                   wave(kReal, kReal, "", chunk("LIST", std::string(1000, 'x'))),
                   {"--strict"},
                   0,
                   "",
                   kFrames},
        StreamCase{"Rf64ChunkAfterTheAudio", rf64(std::nullopt), {"--strict"}, 0, "", kFrames},
        StreamCase{"CutShort",
                   wave(kReal, 2 * kFrames * 2 * kChannels),
                   {},
                   0,
                   "warning: " + kCutShort + "; the output holds what there is",
                   kFrames},
        StreamCase{"CutShortStrict",
                   wave(kReal, 2 * kFrames * 2 * kChannels),
                   {"--strict"},
                   1,
                   kCutShort + ", and --strict refuses a damaged input",
                   0}),
    [](const auto& info) { return std::string(info.param.name); });

// libsndfile reads a socket as it reads a pipe: so does the tool.
TEST(WaveStream, OnASocketAsOnAPipe)
{
    Surroundings socket;
    socket.standardInputSocket = true;
    socket.memoryLimit = kMemoryLimit;
    socket.processorSeconds = 10;
    {
        ToolFolder folder;
        const ToolRun run = folder.run({"render", bundle(), "-", "out.wav", "--strict"},
                                       wave(kSox + 36, kSox), socket);
        ASSERT_EQ(run.exitStatus, 0) << run.err;
        EXPECT_EQ(occurrences(run.err, "ferrovane-host: "), 0u) << run.err;
        EXPECT_EQ(readAudioFile(folder.path("out.wav")).frameCount(), kFrames);
    }
    ToolFolder folder;
    const ToolRun run = folder.run(
        {"render", bundle(), "-", "out.wav"},
        wave(kReal, kReal, "fact" + number(0xFFFFFFF7u, 4) + number(0, 4), "", 4), socket);
    EXPECT_EQ(run.exitStatus, 1) << run.err;
    EXPECT_EQ(occurrences(run.err, "ferrovane-host: "), 1u) << run.err;
    EXPECT_EQ(occurrences(run.err, "in its \"fact\" chunk of 4294967287 bytes"), 1u) << run.err;
    EXPECT_EQ(folder.files(), std::vector<std::string>{});
}

} // namespace
} // namespace ferrovane::host::testing
