// What the tool refuses: each case ends with its exit status (2 for a command
// line the tool cannot take, 1 for a file or plug-in it cannot use) and one
// message that names what failed and why; no file in the folder is replaced
// or added, not even a temporary one. Cases whose input is standard input
// also show that no audio was read before the refusal: the pipe still holds
// all of it.

#include "reference_render.h"
#include "tool_runner.h"

#include "audio/audio_file.h"
#include "plugin/preset_file.h"

#include <gtest/gtest.h>

#include <sndfile.h>

#include <fstream>

namespace ferrovane::host::testing
{
namespace
{

// Replaces what the file held and writes the text byte for byte, since binary mode keeps line ends
// as they are. SetUp uses it for files whose content does not fit their extension.
void writeText(const std::string& path, const std::string& text)
{
    // The stream is a temporary, so it is flushed and closed at the end of this statement; the
    // file is complete before the tool is started on it.
    std::ofstream(path, std::ios::binary) << text;
}

// Writes the input for the ThreeChannels case through libsndfile directly: a valid WAV whose only
// oddity is its channel count, so the refusal cannot come from an unreadable format. It has to
// return void, because ASSERT_NE leaves a function with a plain return; on a failure it ends this
// helper only, and SetUp goes on.
void writeThreeChannels(const std::string& path)
{
    // Value-initialized, so that the fields not set below are zero and not leftover stack contents
    // when sf_open reads the struct.
    SF_INFO info{};
    info.samplerate = 48000;
    info.channels = 3;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_NE(file, nullptr);
    // 192 interleaved zeros, three for each of the 64 frames. Silence is enough, as the case is
    // about the channel count and not the sound.
    const float frames[3 * 64] = {};
    // The writef call counts frames, not samples: 64 here takes all 192 floats. Passing 192 would
    // read past the end of the array.
    sf_writef_float(file, frames, 64);
    // Closing completes the header and releases the handle; until then the file on disk may lack
    // its final sizes.
    sf_close(file);
}

// Length of in.wav: 0.1 s at 48000 Hz.
constexpr std::size_t kInputFrames = 4800;
// 4800 frames * 2 channels * 4 bytes = 38400 bytes of samples, header not counted. The 2 and the
// float must match the channel count and sample format SetUp gives in.wav, or the check on the
// unread pipe measures the wrong amount.
constexpr std::size_t kInputAudioBytes = kInputFrames * 2 * sizeof(float);

// One row of the table below: a command line, and the status and message it has to end with. The
// arguments are a template, which FailsCleanly expands before it runs the tool.
struct RefusalCase
{
    // Also the suffix of the generated test's name, so it must be unique in the table and hold
    // only letters, digits and underscores, as GoogleTest demands.
    const char* name;
    // BUNDLE stands for the bundle, TEST_MODULE/ for the folder of the
    // test modules; with "-" as IN, a WAV file comes through standard input.
    std::vector<std::string> arguments;
    // Compared exactly, so a refusal that comes from the wrong stage (1 where 2 is expected) fails
    // even if its text is right.
    int exitStatus;
    // A part of the error output that must occur exactly once. A row that ends in a newline also
    // pins the end of the message: nothing may follow "it does not exist" for MissingBundle. It is
    // a std::string because OutputNameTooLong builds its text at run time.
    std::string message;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in its reports,
// where it would otherwise dump the bytes of the struct.
void PrintTo(const RefusalCase& test, std::ostream* out)
{
    *out << test.name;
}

// Each case gets a fixture of its own, and so a folder filled anew: SetUp creates the files and
// then records them in before, and the test compares the folder with that record after the run. A
// file added here is open to all rows, but it must be created ahead of the snapshot.
class Refusal : public ::testing::TestWithParam<RefusalCase>
{
protected:
    // Inputs for the cases: a good file, files that are not what they
    // claim, presets that are damaged or of another plug-in, an existing
    // output, folders where files are expected.
    void SetUp() override
    {
        // Does double duty: it is the file IN of some rows, and its bytes are what the test sends
        // through the pipe for rows with "-".
        writeAudioFile(folder.path("in.wav"), testSignal(2, kInputFrames, 48000.0),
                       SampleFormat::float32);
        // 441 frames at 44100 Hz, 10 ms. The rate is the point: it is none of those Opus takes, so
        // the refusal depends on the input and not on the command line alone.
        writeAudioFile(folder.path("in44.wav"), testSignal(1, 441, 44100.0), SampleFormat::float32);
        // Again 10 ms, at a rate libsndfile does not write as Ogg Vorbis. Being mono matters too,
        // as the expected message ends in "with 1 channel".
        writeAudioFile(folder.path("in384.wav"), testSignal(1, 3840, 384000.0),
                       SampleFormat::float32);
        // Named like audio on purpose: the extension alone would pass, so the refusal has to come
        // from the content.
        writeText(folder.path("text.wav"), "this is not audio\n");
        // Stands for a result the user already has. Rows that name out.wav as OUT would show up as
        // a changed entry in the snapshot if the tool opened it before refusing.
        writeText(folder.path("out.wav"), "an earlier output");
        writeThreeChannels(folder.path("three.wav"));
        // Wrong from its first byte, whereas cut.vstpreset further down starts correctly and only
        // lacks its end.
        writeText(folder.path("garbage.vstpreset"), std::string(100, 'x'));
        // A bundle by its name only: with nothing inside, the search for a library finds none.
        std::filesystem::create_directory(folder.path("empty.vst3"));
        // Three folders, with no extension, an audio one and a preset one, so that the check for a
        // folder is met as IN, as OUT and as a preset. A folder added here must also be added to
        // the list in FailsCleanly.
        std::filesystem::create_directory(folder.path("folder"));
        std::filesystem::create_directory(folder.path("folder.wav"));
        std::filesystem::create_directory(folder.path("folder.vstpreset"));
        // The target is relative to the link's own folder, so it resolves wherever the test folder
        // lies. It gives in.wav a second name, which a comparison of the two argument strings
        // would not notice.
        std::filesystem::create_symlink("in.wav", folder.path("link.wav"));

        // The tool itself makes the valid preset, so its class and state fit the bundle; the two
        // damaged variants are derived from it.
        const ToolRun saved = folder.run({"save-preset", bundle(), "good.vstpreset", "Drive=+3"});
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no case runs against
        // presets that were never made.
        ASSERT_EQ(saved.exitStatus, 0) << saved.err;
        const Bytes good = encodePreset(readPresetFile(folder.path("good.vstpreset")));
        // Leaves out the last 10 bytes. The subtraction is unsigned, so it relies on the encoded
        // preset being longer than that.
        std::ofstream(folder.path("cut.vstpreset"), std::ios::binary)
            .write(reinterpret_cast<const char*>(good.data()),
                   static_cast<std::streamsize>(good.size() - 10));
        // A sound preset in which just the class ID differs, so that nothing but the comparison of
        // classes can refuse it. PresetOfAnotherClass quotes this ID in its message; change both
        // together.
        PresetContents other = readPresetFile(folder.path("good.vstpreset"));
        other.classId = "00112233445566778899AABBCCDDEEFF";
        writePresetFile(folder.path("other.vstpreset"), other);
        // Has to stay the last step: whatever SetUp created after it would count as added by the
        // tool.
        before = folder.contents();
    }

    ToolFolder folder;
    // File name to content, as they were before the tool ran.
    std::map<std::string, std::string> before;
};

// Expands the row's arguments, runs the tool once, then checks status, messages, folder and pipe.
// The checks are EXPECTs, so one run reports everything that is off, with the tool's error output
// beside it.
TEST_P(Refusal, FailsCleanly)
{
    std::vector<std::string> arguments;
    const std::string testModules = "TEST_MODULE/";
    // BUNDLE is replaced only as a whole argument, TEST_MODULE/ only as a prefix: rfind with
    // position 0 can match nowhere but at the start. "TEST_MODULE/EchoDelay.vst3" becomes the test
    // module folder, a slash and "EchoDelay.vst3". The macro must be a string literal, as it is
    // joined to "/" at compile time.
    for (const std::string& argument : GetParam().arguments)
        arguments.push_back(argument == "BUNDLE" ? bundle()
                            : argument.rfind(testModules, 0) == 0
                                ? FERROVANE_TEST_MODULES "/" + argument.substr(testModules.size())
                                : argument);
    // Looks for "-" in any position, so a row that names it as the output, such as
    // ScreenshotToStandardOutput, also gets the WAV on its pipe and must leave it unread.
    const bool fromPipe = std::find(arguments.begin(), arguments.end(), "-") != arguments.end();
    const ToolRun run =
        fromPipe ? folder.run(arguments, fileBytes(folder.path("in.wav"))) : folder.run(arguments);

    EXPECT_EQ(run.exitStatus, GetParam().exitStatus) << run.err;
    // Exactly once: 0 means another reason was given, 2 that the same one was reported twice.
    EXPECT_EQ(occurrences(run.err, GetParam().message), 1u) << run.err;
    // Counts the tool's prefix, which warnings carry too, so a warning or a second error beside
    // the expected one fails here even though the message itself was found.
    EXPECT_EQ(occurrences(run.err, "ferrovane-host: "), 1u) << "one message:\n" << run.err;
    // Errors belong on standard error; standard output may be carrying audio to another program.
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(folder.contents(), before) << "a file was replaced, added or removed";
    // The expected listing is built from the snapshot and the folders SetUp made, since files()
    // lists folders as well and the snapshot holds none. This catches a stray folder, which
    // comparing contents would miss.
    std::vector<std::string> names;
    for (const auto& [name, content] : before)
        names.push_back(name);
    for (const char* folderName : {"empty.vst3", "folder", "folder.vstpreset", "folder.wav"})
        names.push_back(folderName);
    // The map yields its names in order, but the folders were appended after them: "empty.vst3"
    // has to move ahead of "garbage.vstpreset" for the vectors to be equal.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(folder.files(), names) << "left a file behind";
    if (fromPipe)
    {
        // At least, not exactly: the tool may or may not have taken the header, which comes on top
        // of the 38400 bytes of samples. Had it read the header and one frame of 8 bytes, 38392
        // would be left and the check would fail.
        EXPECT_GE(run.unreadInput, kInputAudioBytes) << "audio was read before the refusal";
    }
}

// Each row becomes a test of its own, such as Cases/Refusal.FailsCleanly/MissingInput. A row
// should have a single thing wrong with it, so that its message shows which check refused it.
// Names like new.wav are not made by SetUp, so a file created too early shows as added; in.wav and
// out.wav exist, so writing to them shows as a change. In OutputNameTooLong, 252 letters and
// ".wav" make 256 bytes, one more than the usual limit of 255.
INSTANTIATE_TEST_SUITE_P(
    Cases, Refusal,
    ::testing::Values(
        // Inputs that cannot be read.
        RefusalCase{"MissingInput",
                    {"render", "BUNDLE", "nothere.wav", "out.wav"},
                    1,
                    "cannot read nothere.wav: No such file or directory"},
        RefusalCase{"InputNotAudio",
                    {"render", "BUNDLE", "text.wav", "new.wav"},
                    1,
                    "cannot read text.wav: it is not in a format libsndfile reads"},
        RefusalCase{"InputIsAFolder",
                    {"render", "BUNDLE", "folder.wav", "new.wav"},
                    1,
                    "cannot read folder.wav: it is a folder"},
        RefusalCase{"ThreeChannels",
                    {"render", "BUNDLE", "three.wav", "new.wav"},
                    1,
                    "cannot process three.wav: it has 3 channels"},
        // A forgotten or mistaken output never replaces a file.
        RefusalCase{"ForgottenOutput",
                    {"render", "BUNDLE", "in.wav", "Drive=+3"},
                    2,
                    "render needs IN and OUT, and got only \"in.wav\""},
        RefusalCase{"OutputNameWithEquals",
                    {"render", "BUNDLE", "in.wav", "new=1.wav"},
                    2,
                    "a file name that contains '=' goes after --"},
        RefusalCase{"OutputIsInput",
                    {"render", "BUNDLE", "in.wav", "in.wav"},
                    2,
                    "render never writes over its input"},
        RefusalCase{"OutputIsInputThroughALink",
                    {"render", "BUNDLE", "in.wav", "link.wav"},
                    2,
                    "render never writes over its input"},
        RefusalCase{"TestSignalBesideInput",
                    {"render", "BUNDLE", "--test-signal", "in.wav", "out.wav"},
                    2,
                    "--test-signal takes the place of IN"},
        RefusalCase{"SavePresetIsOutput",
                    {"render", "BUNDLE", "-", "new.wav", "--save-preset", "new.wav"},
                    2,
                    "a preset is written as NAME.vstpreset"},
        RefusalCase{"SavePresetOverAudio",
                    {"save-preset", "BUNDLE", "in.wav", "Drive=+3"},
                    2,
                    "a preset is written as NAME.vstpreset"},
        // Every argument is checked before any audio is read.
        RefusalCase{"MissingOutputFolder",
                    {"render", "BUNDLE", "-", "nothere/new.wav"},
                    1,
                    "cannot write nothere/new.wav: the folder nothere/ does not exist"},
        RefusalCase{"OutputIsAFolder",
                    {"render", "BUNDLE", "-", "folder.wav"},
                    1,
                    "cannot write folder.wav: it is a folder"},
        RefusalCase{"OutputIsAFolderWithoutExtension",
                    {"render", "BUNDLE", "-", "folder"},
                    1,
                    "cannot write folder: it is a folder"},
        RefusalCase{"OutputInsideAFile",
                    {"render", "BUNDLE", "-", "in.wav/new.wav"},
                    1,
                    "cannot write in.wav/new.wav: in.wav/ is not a folder"},
        RefusalCase{"SavePresetUnwritable",
                    {"render", "BUNDLE", "-", "new.wav", "--save-preset", "nothere/p.vstpreset"},
                    1,
                    "cannot write nothere/p.vstpreset: the folder nothere/ does not exist"},
        RefusalCase{"MissingBundle",
                    {"render", "nothere.vst3", "-", "new.wav"},
                    1,
                    "cannot load nothere.vst3: it does not exist\n"},
        RefusalCase{"BundleWithoutLibrary",
                    {"render", "empty.vst3", "-", "new.wav"},
                    1,
                    "cannot load empty.vst3: it has no library for this architecture "
                    "(Contents/"},
        RefusalCase{"UnknownParameter",
                    {"render", "BUNDLE", "-", "new.wav", "Gain=+3"},
                    2,
                    "unknown parameter \"Gain\""},
        RefusalCase{"RejectedSwitchText",
                    {"render", "BUNDLE", "-", "new.wav", "HQ=maybe"},
                    2,
                    "does not take \"maybe\" as a value of HQ; it takes off, on (any case), 0/1, "
                    "false/true, off/on, or '@'"},
        RefusalCase{"RejectedDriveText",
                    {"render", "BUNDLE", "-", "new.wav", "Drive=loud"},
                    2,
                    "does not take \"loud\" as a value of Drive; it takes a number from -18.00 dB "
                    "to 18.00 dB"},
        RefusalCase{"RejectedRampText",
                    {"render", "BUNDLE", "-", "new.wav", "--ramp", "Drive=0..maybe"},
                    2,
                    "does not take \"maybe\""},
        RefusalCase{"RampOfASwitch",
                    {"render", "BUNDLE", "-", "new.wav", "--ramp", "HQ=off..on"},
                    2,
                    "HQ has 2 states: give its steps with --points"},
        RefusalCase{"RejectedPointText",
                    {"render", "BUNDLE", "-", "new.wav", "--points", "Drive=0:abc"},
                    2,
                    "does not take \"abc\" as a value of Drive"},
        RefusalCase{"ParameterGivenTwice",
                    {"render", "BUNDLE", "-", "new.wav", "Drive=+3", "--points", "Drive=0:+4"},
                    2,
                    "parameter Drive is given more than once"},
        RefusalCase{"RampWithoutAnEnd",
                    {"render", "BUNDLE", "-", "new.wav", "--ramp", "Drive=1...5"},
                    2,
                    "--ramp: \"1...5\" does not say where FROM ends and TO begins"},
        RefusalCase{"NormalizedOutOfRange",
                    {"render", "BUNDLE", "-", "new.wav", "Drive=@1.5"},
                    2,
                    "from 0 to 1"},
        RefusalCase{"GarbagePreset",
                    {"render", "BUNDLE", "-", "new.wav", "--preset", "garbage.vstpreset"},
                    1,
                    "garbage.vstpreset is not a usable preset"},
        RefusalCase{"TruncatedPreset",
                    {"render", "BUNDLE", "-", "new.wav", "--preset", "cut.vstpreset"},
                    1,
                    "cut.vstpreset is not a usable preset"},
        RefusalCase{"PresetOfAnotherClass",
                    {"render", "BUNDLE", "-", "new.wav", "--preset", "other.vstpreset"},
                    1,
                    "is a preset of class 00112233445566778899AABBCCDDEEFF"},
        RefusalCase{"PresetIsAFolder",
                    {"render", "BUNDLE", "-", "new.wav", "--preset", "folder.vstpreset"},
                    1,
                    "cannot read folder.vstpreset: it is a folder"},
        RefusalCase{"PresetNotThere",
                    {"info", "BUNDLE", "--preset", "nothere.vstpreset"},
                    1,
                    "cannot read nothere.vstpreset: No such file or directory"},
        RefusalCase{"SaveWithUnknownParameter",
                    {"save-preset", "BUNDLE", "p.vstpreset", "Mix=50"},
                    2,
                    "unknown parameter \"Mix\""},
        // What the plug-in cannot give is refused before any audio is written.
        RefusalCase{"StateThePluginWillNotGive",
                    {"render", "TEST_MODULE/ControllerWithoutState.vst3", "-", "out.wav", "--class",
                     "Refuses State", "--save-preset", "p.vstpreset"},
                    1,
                    "the plug-in refused to give its component state (kNotImplemented)"},
        RefusalCase{"BenchWithoutRouteParameters",
                    {"bench", "TEST_MODULE/EchoDelay.vst3", "--seconds", "0.01"},
                    1,
                    "bench needs parameters titled \"HQ\" and \"BW\""},
        RefusalCase{"SavePresetIntoMissingFolder",
                    {"save-preset", "BUNDLE", "nothere/p.vstpreset"},
                    1,
                    "cannot write nothere/p.vstpreset: the folder nothere/ does not exist"},
        // File types come from the extension.
        RefusalCase{"UnknownExtension",
                    {"render", "BUNDLE", "-", "new.xyz"},
                    2,
                    "cannot write new.xyz: the tool writes no .xyz files, only wav, "},
        RefusalCase{"EmptyOutputName",
                    {"render", "BUNDLE", "-", ""},
                    2,
                    "OUT is an empty name; give a file name, or - for standard output"},
        RefusalCase{"OutputNameOfAFolder",
                    {"render", "BUNDLE", "-", "new.wav/"},
                    2,
                    "cannot write new.wav/: a name that ends in / is a folder's"},
        RefusalCase{"OutputNameTooLong",
                    {"render", "BUNDLE", "-", std::string(252, 'n') + ".wav"},
                    1,
                    "cannot write " + std::string(252, 'n') +
                        ".wav: the name is longer than the file system takes\n"},
        RefusalCase{"NoExtension",
                    {"render", "BUNDLE", "-", "new"},
                    2,
                    "cannot tell which file type new should be: it has no extension"},
        RefusalCase{"FloatFlac",
                    {"render", "BUNDLE", "-", "new.flac", "--float"},
                    2,
                    "FLAC takes 24-bit integer or 16-bit integer samples, not 32-bit float"},
        RefusalCase{"VorbisWithSampleFormat",
                    {"render", "BUNDLE", "-", "new.ogg", "--pcm16"},
                    2,
                    "Ogg Vorbis takes no sample format option"},
        RefusalCase{"OpusAtARateItDoesNotTake",
                    {"render", "BUNDLE", "in44.wav", "new.opus"},
                    1,
                    "cannot write new.opus: Opus only supports sample rates of 8000, 12000, 16000, "
                    "24000, and 48000\n"},
        RefusalCase{"VorbisAtARateItDoesNotTake",
                    {"render", "BUNDLE", "in384.wav", "new.ogg"},
                    1,
                    "cannot write new.ogg: libsndfile cannot write Ogg Vorbis at 384000 Hz with 1 "
                    "channel\n"},
        RefusalCase{"TwoSampleFormats",
                    {"render", "BUNDLE", "-", "new.wav", "--pcm16", "--pcm24"},
                    2,
                    "give one sample format"},
        RefusalCase{"AnalyzeToJpeg",
                    {"analyze", "BUNDLE", "picture.jpg"},
                    2,
                    "analyze draws a PNG picture: name it *.png, not \"picture.jpg\""},
        RefusalCase{"ScreenshotToStandardOutput",
                    {"screenshot", "BUNDLE", "-"},
                    2,
                    "screenshot saves a PNG picture: name it *.png, not \"-\""},
        RefusalCase{"ScreenshotToJpeg",
                    {"screenshot", "BUNDLE", "shot.jpg"},
                    2,
                    "screenshot saves a PNG picture: name it *.png, not \"shot.jpg\""},
        RefusalCase{"ScreenshotIntoMissingFolder",
                    {"screenshot", "BUNDLE", "nothere/shot.png"},
                    1,
                    "cannot write nothere/shot.png: the folder nothere/ does not exist"},
        RefusalCase{"AnalyzeIntoMissingFolder",
                    {"analyze", "BUNDLE", "nothere/picture.png"},
                    1,
                    "cannot write nothere/picture.png: the folder nothere/ does not exist"},
        // The command line itself.
        RefusalCase{"UnknownOption",
                    {"render", "BUNDLE", "in.wav", "new.wav", "--speed", "2"},
                    2,
                    "unknown option --speed"},
        RefusalCase{"OptionOfAnotherCommand",
                    {"render", "BUNDLE", "in.wav", "new.wav", "--seconds", "2"},
                    2,
                    "render does not take the option --seconds"},
        RefusalCase{"OptionGivenTwice",
                    {"render", "BUNDLE", "in.wav", "new.wav", "--block", "256", "--block", "512"},
                    2,
                    "--block is given more than once"},
        RefusalCase{"BenchForAYear",
                    {"bench", "BUNDLE", "--seconds", "3e7"},
                    2,
                    "--seconds must be from 0.01 to 86400, not 3e7"},
        RefusalCase{"UnknownCommand",
                    {"play", "BUNDLE"},
                    2,
                    "unknown command \"play\"; the commands are info, render, "}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace ferrovane::host::testing
