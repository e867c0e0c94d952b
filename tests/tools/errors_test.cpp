// What the tool refuses: each case ends with a non-zero exit status, a
// message that names the problem, and no output file, not even a temporary one.

#include "reference_render.h"
#include "tool_runner.h"

#include "audio_file.h"
#include "preset_file.h"

#include <gtest/gtest.h>

#include <sndfile.h>

#include <fstream>

namespace ferrovane::host::testing
{
namespace
{

void writeText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

void writeThreeChannels(const std::string& path)
{
    SF_INFO info{};
    info.samplerate = 48000;
    info.channels = 3;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_NE(file, nullptr);
    const float frames[3 * 64] = {};
    sf_writef_float(file, frames, 64);
    sf_close(file);
}

struct RefusalCase
{
    const char* name;
    std::vector<std::string> arguments; // BUNDLE stands for the bundle
    const char* message;
};

void PrintTo(const RefusalCase& test, std::ostream* out)
{
    *out << test.name;
}

class Refusal : public ::testing::TestWithParam<RefusalCase>
{
protected:
    // Inputs for the cases: a good file, files that are not what they
    // claim, and presets that are damaged or of another plug-in.
    void SetUp() override
    {
        writeAudioFile(folder.path("in.wav"), testSignal(2, 4800, 48000.0), SampleFormat::float32);
        writeText(folder.path("text.wav"), "this is not audio\n");
        writeThreeChannels(folder.path("three.wav"));
        writeText(folder.path("garbage.vstpreset"), std::string(100, 'x'));
        std::filesystem::create_directory(folder.path("empty.vst3"));

        const ToolRun saved = folder.run({"save-preset", bundle(), "good.vstpreset", "Drive=+3"});
        ASSERT_EQ(saved.exitStatus, 0) << saved.err;
        const Bytes good = encodePreset(readPresetFile(folder.path("good.vstpreset")));
        std::ofstream(folder.path("cut.vstpreset"), std::ios::binary)
            .write(reinterpret_cast<const char*>(good.data()),
                   static_cast<std::streamsize>(good.size() - 10));
        PresetContents other = readPresetFile(folder.path("good.vstpreset"));
        other.classId = "00112233445566778899AABBCCDDEEFF";
        writePresetFile(folder.path("other.vstpreset"), other);
        before = folder.files();
    }

    ToolFolder folder;
    std::vector<std::string> before;
};

TEST_P(Refusal, FailsCleanly)
{
    std::vector<std::string> arguments;
    for (const std::string& argument : GetParam().arguments)
        arguments.push_back(argument == "BUNDLE" ? bundle() : argument);
    const ToolRun run = folder.run(arguments);
    EXPECT_NE(run.exitStatus, 0);
    EXPECT_NE(run.err.find(GetParam().message), std::string::npos) << run.err;
    EXPECT_EQ(folder.files(), before) << "left a file behind";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Refusal,
    ::testing::Values(
        RefusalCase{"MissingInput",
                    {"render", "BUNDLE", "nothere.wav", "out.wav"},
                    "nothere.wav: No such file"},
        RefusalCase{
            "UnreadableInput", {"render", "BUNDLE", "text.wav", "out.wav"}, "cannot read text.wav"},
        RefusalCase{
            "ThreeChannels", {"render", "BUNDLE", "three.wav", "out.wav"}, "has 3 channels"},
        RefusalCase{"MissingBundle",
                    {"render", "nothere.vst3", "in.wav", "out.wav"},
                    "cannot load nothere.vst3"},
        RefusalCase{"BundleWithoutLibrary",
                    {"render", "empty.vst3", "in.wav", "out.wav"},
                    "cannot load empty.vst3"},
        RefusalCase{"UnknownParameter",
                    {"render", "BUNDLE", "in.wav", "out.wav", "Gain=+3"},
                    "unknown parameter \"Gain\""},
        RefusalCase{"RejectedText",
                    {"render", "BUNDLE", "in.wav", "out.wav", "HQ=On"},
                    "does not take \"On\" as a value of HQ"},
        RefusalCase{"RejectedDriveText",
                    {"render", "BUNDLE", "in.wav", "out.wav", "Drive=loud"},
                    "does not take \"loud\" as a value of Drive"},
        RefusalCase{"RejectedRampText",
                    {"render", "BUNDLE", "in.wav", "out.wav", "--ramp", "HQ=off..maybe"},
                    "does not take \"maybe\""},
        RefusalCase{"NormalizedOutOfRange",
                    {"render", "BUNDLE", "in.wav", "out.wav", "Drive=@1.5"},
                    "from 0 to 1"},
        RefusalCase{"GarbagePreset",
                    {"render", "BUNDLE", "in.wav", "out.wav", "--preset", "garbage.vstpreset"},
                    "garbage.vstpreset is not a usable preset"},
        RefusalCase{"TruncatedPreset",
                    {"render", "BUNDLE", "in.wav", "out.wav", "--preset", "cut.vstpreset"},
                    "cut.vstpreset is not a usable preset"},
        RefusalCase{"PresetOfAnotherClass",
                    {"render", "BUNDLE", "in.wav", "out.wav", "--preset", "other.vstpreset"},
                    "is a preset of class 00112233445566778899AABBCCDDEEFF"},
        RefusalCase{"PresetNotThere",
                    {"info", "BUNDLE", "--preset", "nothere.vstpreset"},
                    "cannot read nothere"},
        RefusalCase{"SaveWithUnknownParameter",
                    {"save-preset", "BUNDLE", "p.vstpreset", "Mix=50"},
                    "unknown parameter \"Mix\""},
        RefusalCase{"UnknownOption",
                    {"render", "BUNDLE", "out.wav", "--speed", "2"},
                    "does not take the option --speed"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Refusal, FailedRenderLeavesAnExistingOutputAlone)
{
    ToolFolder folder;
    writeText(folder.path("out.wav"), "keep me");
    const ToolRun run = folder.run({"render", bundle(), "out.wav", "HQ=perhaps"});
    EXPECT_NE(run.exitStatus, 0);
    std::ifstream in(folder.path("out.wav"));
    std::string content;
    std::getline(in, content);
    EXPECT_EQ(content, "keep me");
}

} // namespace
} // namespace ferrovane::host::testing
