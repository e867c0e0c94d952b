// How outputs are replaced: only when complete, never half, whatever ends
// the tool; a link is written through and stays a link; a replaced file keeps
// its permissions.

#include "tool_runner.h"

#include "audio/audio_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fstream>
#include <thread>

namespace ferrovane::host::testing
{
namespace
{

bool hasPartFile(const ToolFolder& folder)
{
    for (const std::string& name : folder.files())
        if (name.find(".part-") != std::string::npos)
            return true;
    return false;
}

class Interrupted : public ::testing::TestWithParam<int>
{
};

// The tool reads its audio from a pipe that stays open, so it is still
// writing when the signal comes: it must leave no temporary file and the
// earlier output as it was.
TEST_P(Interrupted, LeavesNothingBehind)
{
    ToolFolder folder;
    writeAudioFile(folder.path("source.wav"), AudioBuffer{48000.0, {std::vector<float>(48000)}},
                   SampleFormat::float32);
    std::ofstream(folder.path("out.wav"), std::ios::binary) << "an earlier output";
    const std::string audio = fileBytes(folder.path("source.wav"));

    RunningTool tool = folder.start({"render", bundle(), "-", "out.wav"});
    tool.write(audio.substr(0, audio.size() / 2));
    // The temporary file exists from before the plug-in is loaded until the
    // tool ends; the tool cannot end before its input does.
    for (int i = 0; i < 1000 && !hasPartFile(folder); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(hasPartFile(folder));
    tool.signal(GetParam());
    const ToolRun run = tool.wait();

    EXPECT_EQ(run.exitStatus, 128 + GetParam()) << run.err;
    EXPECT_EQ(folder.files(), (std::vector<std::string>{"out.wav", "source.wav"}));
    EXPECT_EQ(fileBytes(folder.path("out.wav")), "an earlier output");
}

// Every signal whose default action ends the process, a real-time one too.
INSTANTIATE_TEST_SUITE_P(Signals, Interrupted,
                         ::testing::Values(SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGQUIT, SIGUSR1,
                                           SIGUSR2, SIGALRM, SIGXCPU, SIGVTALRM, SIGXFSZ, SIGPROF,
                                           SIGABRT, SIGRTMIN + 1),
                         [](const auto& info)
                         {
                             const char* name = sigabbrev_np(info.param);
                             return std::string(name ? name : "RealTime");
                         });

// Past the file-size limit (ulimit -f) a write fails: one message, status 1,
// and the earlier output as it was, for audio and pictures alike, and for
// an encoder (Vorbis) whose own error names no cause.
TEST(OutputFile, FileSizeLimitIsAWriteError)
{
    for (const std::string output : {"out.wav", "out.ogg", "out.png"})
    {
        ToolFolder folder;
        std::ofstream(folder.path(output), std::ios::binary) << "an earlier output";
        Surroundings limited;
        limited.fileSizeLimit = 8 * 1024;
        const ToolRun run =
            folder.run(output == "out.png"
                           ? std::vector<std::string>{"analyze", bundle(), output}
                           : std::vector<std::string>{"render", bundle(), "--test-signal", output},
                       limited);

        EXPECT_EQ(run.exitStatus, 1) << run.err;
        EXPECT_EQ(occurrences(run.err, "ferrovane-host: "), 1u) << run.err;
        EXPECT_EQ(
            occurrences(run.err, "ferrovane-host: cannot write " + output + ": File too large\n"),
            1u)
            << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(folder.files(), std::vector<std::string>{output});
        EXPECT_EQ(fileBytes(folder.path(output)), "an earlier output");
    }
}

// A preset that cannot be written once the audio has gone to standard
// output says where the audio is.
TEST(OutputFile, PresetThatFailsAfterTheAudioSaysWhereTheAudioWent)
{
    ToolFolder folder;
    Surroundings limited;
    limited.standardOutput = "/dev/null";
    limited.fileSizeLimit = 16;
    const ToolRun run = folder.run(
        {"render", bundle(), "--test-signal", "-", "--type", "au", "--save-preset", "p.vstpreset"},
        limited);
    EXPECT_EQ(run.exitStatus, 1) << run.err;
    EXPECT_EQ(occurrences(run.err, "ferrovane-host: "), 1u) << run.err;
    EXPECT_EQ(occurrences(run.err, "ferrovane-host: cannot write p.vstpreset: File too large "
                                   "(standard output has the audio)\n"),
              1u)
        << run.err;
    EXPECT_TRUE(folder.files().empty());
}

// A preset that cannot be put in place once OUT is (a folder took its name
// while the tool rendered) says that OUT was written.
TEST(OutputFile, PresetThatFailsAfterOutSaysOutWasWritten)
{
    ToolFolder folder;
    writeAudioFile(folder.path("source.wav"), AudioBuffer{48000.0, {std::vector<float>(4800)}},
                   SampleFormat::float32);
    const std::string audio = fileBytes(folder.path("source.wav"));
    RunningTool tool =
        folder.start({"render", bundle(), "-", "out.wav", "--save-preset", "p.vstpreset"});
    tool.write(audio.substr(0, audio.size() / 2));
    for (int i = 0; i < 1000 && !hasPartFile(folder); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(hasPartFile(folder));
    std::filesystem::create_directory(folder.path("p.vstpreset"));
    tool.write(audio.substr(audio.size() / 2));
    const ToolRun run = tool.wait();

    EXPECT_EQ(run.exitStatus, 1) << run.err;
    EXPECT_EQ(occurrences(run.err, "ferrovane-host: "), 1u) << run.err;
    EXPECT_EQ(occurrences(run.err, "ferrovane-host: cannot write p.vstpreset: Is a directory "
                                   "(out.wav was written)\n"),
              1u)
        << run.err;
    EXPECT_EQ(folder.files(), (std::vector<std::string>{"out.wav", "p.vstpreset", "source.wav"}));
    EXPECT_EQ(readAudioFile(folder.path("out.wav")).frameCount(), 4800u);
}

// Every name the file system takes works, up to its longest: the temporary
// name beside it is shortened to fit, also for two outputs whose shortened
// names come out alike.
TEST(OutputFile, LongestNamesAreWritten)
{
    for (const std::size_t length : {241u, 248u, 255u})
    {
        ToolFolder folder;
        const std::string out = std::string(length - 4, 'o') + ".wav";
        const std::string preset = std::string(length - 10, 'o') + ".vstpreset";
        const ToolRun run =
            folder.run({"render", bundle(), "--test-signal", out, "--save-preset", preset});
        ASSERT_EQ(run.exitStatus, 0) << length << ": " << run.err;
        EXPECT_EQ(readAudioFile(folder.path(out)).frameCount(), 4u * 48000u);
        std::vector<std::string> both{out, preset};
        std::sort(both.begin(), both.end());
        EXPECT_EQ(folder.files(), both);
    }
}

struct PlaceCase
{
    const char* name;
    // Makes the place in the folder; OUT goes there.
    void (*make)(const ToolFolder& folder);
    std::string output;
    std::string message;
    std::vector<std::string> files; // in the folder afterwards
};

void PrintTo(const PlaceCase& test, std::ostream* out)
{
    *out << test.name;
}

class OutputPlace : public ::testing::TestWithParam<PlaceCase>
{
};

// Places that cannot take OUT: one message that says why in the tool's own
// words, status 1, and nothing in the folder changed.
TEST_P(OutputPlace, IsRefusedInPlainWords)
{
    if (!permissionsCanApply())
        GTEST_SKIP() << "root here cannot drop the capabilities that override file permissions";
    const PlaceCase& test = GetParam();
    ToolFolder folder;
    test.make(folder);
    const auto before = folder.contents();
    Surroundings surroundings;
    surroundings.permissionsApply = true;
    const ToolRun run =
        folder.run({"render", bundle(), "--test-signal", test.output}, surroundings);
    // Open again, so that the folder can be removed.
    std::error_code notThere;
    std::filesystem::permissions(folder.path("locked"), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, notThere);

    EXPECT_EQ(run.exitStatus, 1) << run.err;
    EXPECT_EQ(occurrences(run.err, "ferrovane-host: "), 1u) << run.err;
    EXPECT_EQ(occurrences(run.err, "ferrovane-host: cannot write " + test.output + ": " +
                                       test.message + "\n"),
              1u)
        << run.err;
    EXPECT_EQ(folder.files(), test.files);
    EXPECT_EQ(folder.contents(), before);
    if (std::filesystem::exists(folder.path("locked/out.wav")))
    {
        EXPECT_EQ(fileBytes(folder.path("locked/out.wav")), "an earlier output");
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path("locked")),
                                std::filesystem::directory_iterator()),
                  1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OutputPlace,
    ::testing::Values(
        PlaceCase{"LinksInALoop",
                  [](const ToolFolder& folder)
                  {
                      std::filesystem::create_symlink("loopb.wav", folder.path("loopa.wav"));
                      std::filesystem::create_symlink("loopa.wav", folder.path("loopb.wav"));
                  },
                  "loopa.wav",
                  "its symbolic links lead round in a loop",
                  {"loopa.wav", "loopb.wav"}},
        PlaceCase{"WritableFileInAFolderThatTakesNoNewFile",
                  [](const ToolFolder& folder)
                  {
                      std::filesystem::create_directory(folder.path("locked"));
                      std::ofstream(folder.path("locked/out.wav"), std::ios::binary)
                          << "an earlier output";
                      ::chmod(folder.path("locked").c_str(), 0555);
                  },
                  "locked/out.wav",
                  "the folder locked/ does not allow new files, and the file is written under a "
                  "temporary name beside it and then renamed, so that it is never left half "
                  "written; allow new files there, or write elsewhere and copy",
                  {"locked"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OutputFile, LinkIsWrittenThroughAndPermissionsStay)
{
    ToolFolder folder;
    std::ofstream(folder.path("target.wav"), std::ios::binary) << "an earlier output";
    ::chmod(folder.path("target.wav").c_str(), 0640);
    std::filesystem::create_symlink("target.wav", folder.path("link.wav"));

    const ToolRun run = folder.run({"render", bundle(), "--test-signal", "link.wav"});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_TRUE(std::filesystem::is_symlink(folder.path("link.wav")));
    EXPECT_EQ(std::filesystem::read_symlink(folder.path("link.wav")), "target.wav");
    EXPECT_EQ(readAudioFile(folder.path("target.wav")).frameCount(), 4u * 48000u);
    struct stat status
    {
    };
    ASSERT_EQ(::stat(folder.path("target.wav").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    EXPECT_EQ(folder.files(), (std::vector<std::string>{"link.wav", "target.wav"}));
}

// Standard input redirected from OUT is IN all the same.
TEST(OutputFile, StandardInputThatIsOutIsRefused)
{
    ToolFolder folder;
    writeAudioFile(folder.path("in.wav"), AudioBuffer{48000.0, {std::vector<float>(4800)}},
                   SampleFormat::float32);
    const std::string before = fileBytes(folder.path("in.wav"));
    const ToolRun run = folder.runWithInputFile({"render", bundle(), "-", "in.wav"}, "in.wav");
    EXPECT_EQ(run.exitStatus, 2) << run.err;
    EXPECT_NE(run.err.find("OUT in.wav is IN: render never writes over its input"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(fileBytes(folder.path("in.wav")), before);
    EXPECT_EQ(folder.files(), std::vector<std::string>{"in.wav"});
}

// "--" ends the options and settings: a file name may then hold '='.
TEST(OutputFile, NameWithEqualsAfterDoubleDash)
{
    ToolFolder folder;
    const ToolRun run =
        folder.run({"render", bundle(), "--test-signal", "HQ=on", "--", "mix=final.wav"});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_NE(run.out.find("HQ on"), std::string::npos) << run.out;
    EXPECT_EQ(folder.files(), std::vector<std::string>{"mix=final.wav"});
}

} // namespace
} // namespace ferrovane::host::testing
