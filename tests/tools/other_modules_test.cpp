// The tool on modules that others built: one of several audio classes, chosen
// by name or index (or by the preset that is loaded), and an echo delay whose
// latency and tail render renders after the input, or leaves out at the start.

#include "reference_render.h"
#include "tool_runner.h"

#include "echo_delay.h"

#include "audio/audio_file.h"
#include "plugin/preset_file.h"

#include <gtest/gtest.h>

namespace ferrovane::host::testing
{
namespace
{

// Runs the tool's render, info and save-preset commands on the small test modules whose paths are
// built here from the FERROVANE_TEST_MODULES folder. The rendering tests write a test signal into
// a ToolFolder, run the tool on it, read the result back and compare it with audio computed in the
// test: scaled() for modules that only apply a gain, echoed() for the delay. Refusals are checked
// by exit status, by the text on standard error and by the files left in the folder. Presets are
// written by one run and loaded by a later one in the same folder, so the order of those runs
// matters.
std::string testModule(const std::string& name)
{
    return std::string(FERROVANE_TEST_MODULES) + "/" + name + ".vst3";
}

// The tail lengths in the TailAndLatency table are frames at this rate; change it and they must
// change too.
constexpr double kRate = 44100.0;
// Not a multiple of the 256-frame block the tail tests ask for: three full blocks make 768 frames
// and 232 are left over, so the input ends inside a block.
constexpr std::size_t kFrames = 1000;

// The factors in use (-1, 0.5, 2) change only the sign or the exponent of an ordinary float, so
// the product is exact and can be compared without a tolerance. A factor such as 0.3 would round.
AudioBuffer scaled(const AudioBuffer& input, float factor)
{
    AudioBuffer out = input;
    for (auto& channel : out.channels)
        for (float& sample : channel)
            sample *= factor;
    return out;
}

// One command line for the SeveralEffects module and its outcome. The exit status decides which of
// the other fields count: factor is read only for status 0, message only otherwise.
struct ClassCase
{
    const char* name;
    std::vector<std::string> options;
    int exitStatus;
    float factor;        // of the class rendered, when it succeeds
    std::string message; // in its one line on standard error, when it fails
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in failure reports
// instead of the bytes of the struct.
void PrintTo(const ClassCase& test, std::ostream* out)
{
    *out << test.name;
}

class ClassChoice : public ::testing::TestWithParam<ClassCase>
{
};

TEST_P(ClassChoice, RendersTheClassNamedOrRefusesWithOneMessage)
{
    const ClassCase& test = GetParam();
    ToolFolder folder;
    const AudioBuffer input = testSignal(2, kFrames, kRate);
    writeAudioFile(folder.path("in.wav"), input, SampleFormat::float32);
    std::vector<std::string> arguments{"render", testModule("SeveralEffects"), "in.wav", "out.wav"};
    arguments.insert(arguments.end(), test.options.begin(), test.options.end());

    const ToolRun run = folder.run(arguments);
    ASSERT_EQ(run.exitStatus, test.exitStatus) << run.err;
    if (test.exitStatus == 0)
    {
        expectSameAudio(readAudioFile(folder.path("out.wav")), scaled(input, test.factor));
        return;
    }
    // One newline means one line in all: a second message or a usage text after the first would
    // fail here.
    EXPECT_EQ(occurrences(run.err, "\n"), 1u) << run.err;
    EXPECT_NE(run.err.find(test.message), std::string::npos) << run.err;
    // Each refusal must also list the classes that can be chosen. The indices are the module's
    // own, so 1, which is not an audio class, leaves a gap rather than renumbering the rest.
    EXPECT_NE(run.err.find("0 \"Half\", 2 \"Invert\", 3 \"Double\""), std::string::npos) << run.err;
    // A refused run leaves neither out.wav nor a temporary file.
    EXPECT_EQ(folder.files(), std::vector<std::string>{"in.wav"});
}

// Index 0 has a row of its own because it must count as a choice, not as the absence of one. A
// wrong choice is a usage error with status 2, just like no choice at all.
INSTANTIATE_TEST_SUITE_P(
    SeveralEffects, ClassChoice,
    ::testing::Values(
        ClassCase{"none", {}, 2, 0.0f, "holds 3 audio classes: choose one with --class"},
        ClassCase{"by_name", {"--class", "Invert"}, 0, -1.0f, ""},
        ClassCase{"by_index", {"--class", "3"}, 0, 2.0f, ""},
        ClassCase{"first_by_index", {"--class", "0"}, 0, 0.5f, ""},
        ClassCase{"not_audio",
                  {"--class", "1"},
                  2,
                  0.0f,
                  "class 1 of " + testModule("SeveralEffects") +
                      " is \"Not An Effect\", a Component Controller Class"},
        ClassCase{"no_such_index", {"--class", "9"}, 2, 0.0f, "has no class 9"},
        ClassCase{"name_in_another_case",
                  {"--class", "invert"},
                  2,
                  0.0f,
                  "has no audio class of that name"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OtherModules, InfoDescribesEveryAudioClassOrTheOneChosen)
{
    ToolFolder folder;
    const ToolRun all = folder.run({"info", testModule("SeveralEffects")});
    ASSERT_EQ(all.exitStatus, 0) << all.err;
    for (const char* component : {"component \"Half\" (class 0)", "component \"Invert\" (class 2)",
                                  "component \"Double\" (class 3)"})
        EXPECT_NE(all.out.find(component), std::string::npos) << component << "\n" << all.out;
    // The class that is not audio is left out, even when no class was chosen.
    EXPECT_EQ(all.out.find("component \"Not An Effect\""), std::string::npos) << all.out;

    const ToolRun one = folder.run({"info", testModule("SeveralEffects"), "--class", "Double"});
    ASSERT_EQ(one.exitStatus, 0) << one.err;
    EXPECT_NE(one.out.find("component \"Double\" (class 3)"), std::string::npos) << one.out;
    EXPECT_EQ(one.out.find("component \"Half\""), std::string::npos) << one.out;
}

// A preset names its class: loading it picks that class without --class.
TEST(OtherModules, APresetPicksItsOwnClass)
{
    ToolFolder folder;
    const AudioBuffer input = testSignal(1, kFrames, kRate);
    writeAudioFile(folder.path("in.wav"), input, SampleFormat::float32);
    const ToolRun saved = folder.run(
        {"save-preset", testModule("SeveralEffects"), "invert.vstpreset", "--class", "Invert"});
    ASSERT_EQ(saved.exitStatus, 0) << saved.err;
    // Without the preset this command would be refused with status 2, as the "none" row shows, so
    // success means that the preset settled the class.
    const ToolRun run = folder.run({"render", testModule("SeveralEffects"), "in.wav", "out.wav",
                                    "--preset", "invert.vstpreset"});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    expectSameAudio(readAudioFile(folder.path("out.wav")), scaled(input, -1.0f));

    // Given to another class of the module, it is named as the module names it.
    const ToolRun other = folder.run({"render", testModule("SeveralEffects"), "in.wav", "other.wav",
                                      "--preset", "invert.vstpreset", "--class", "Half"});
    // Status 1, not the 2 of a wrong --class: the class exists, but the preset does not belong to
    // it.
    EXPECT_EQ(other.exitStatus, 1) << other.err;
    EXPECT_EQ(other.err, "ferrovane-host: invert.vstpreset is a preset of \"Invert\" (class 2), "
                         "not of \"Half\" (class 0)\n");
    EXPECT_EQ(folder.files(), (std::vector<std::string>{"in.wav", "invert.vstpreset", "out.wav"}));
}

// An edit controller that keeps no state of its own (getState is
// kNotImplemented, as in the SDK's examples): the preset holds the component
// state alone, from save-preset and from render alike, and brings the gain
// back when it is loaded.
TEST(OtherModules, ControllerWithoutStateSavesTheComponentState)
{
    const std::string module = testModule("ControllerWithoutState");
    const std::vector<std::vector<std::string>> savers{
        {"save-preset", module, "gain.vstpreset", "--class", "Gain", "Gain=@0.25"},
        {"render", module, "in.wav", "first.wav", "--class", "Gain", "Gain=@0.25", "--save-preset",
         "gain.vstpreset"}};
    for (const auto& saver : savers)
    {
        // A folder for each saver, so that the second cannot pass on the preset the first one
        // wrote.
        ToolFolder folder;
        const AudioBuffer input = testSignal(2, kFrames, kRate);
        writeAudioFile(folder.path("in.wav"), input, SampleFormat::float32);
        const ToolRun saved = folder.run(saver);
        ASSERT_EQ(saved.exitStatus, 0) << saver.front() << ": " << saved.err;
        // The missing controller state is not worth even a warning.
        EXPECT_EQ(saved.err, "");
        const PresetContents preset = readPresetFile(folder.path("gain.vstpreset"));
        EXPECT_EQ(preset.componentState.size(), sizeof(double));
        EXPECT_FALSE(preset.controllerState);

        // Neither the class nor the gain is given, so both have to come from the preset. A setting
        // of 0.25 halves the signal, hence the factor 0.5 below.
        const ToolRun run =
            folder.run({"render", module, "in.wav", "out.wav", "--preset", "gain.vstpreset"});
        ASSERT_EQ(run.exitStatus, 0) << run.err;
        expectSameAudio(readAudioFile(folder.path("out.wav")), scaled(input, 0.5f));
        EXPECT_NE(run.out.find("parameters: Gain 0.25"), std::string::npos) << run.out;
    }
}

// What the echo delay plays for `input`, from output frame `first` on, for
// `frames` frames: out[n] = in[n - latency] + gain * in[n - latency - echo].
AudioBuffer echoed(const AudioBuffer& input, std::size_t first, std::size_t frames)
{
    using namespace test_modules::echo_delay;
    // Frames before the input or past its end read as silence. The index is signed because n -
    // kLatency is negative at the start of an uncompensated output; unsigned, it would wrap round
    // to a huge value.
    const auto at = [&](const std::vector<float>& channel, long frame)
    {
        return frame >= 0 && frame < static_cast<long>(channel.size())
                   ? channel[static_cast<std::size_t>(frame)]
                   : 0.0f;
    };
    AudioBuffer out;
    out.sampleRate = input.sampleRate;
    for (const auto& channel : input.channels)
    {
        std::vector<float> played(frames);
        for (std::size_t i = 0; i < frames; ++i)
        {
            // With first = kLatency, frame 0 of the output takes input frame 0; with first = 0,
            // the output opens with kLatency frames of silence.
            const long n = static_cast<long>(first + i);
            played[i] =
                at(channel, n - kLatency) + kEchoGain * at(channel, n - kLatency - kEchoFrames);
        }
        out.channels.push_back(std::move(played));
    }
    return out;
}

// The expected values are stated, not worked out from the options: a row with --compensate-latency
// must also set compensated, and one with --tail must give the same length in frames.
struct TailCase
{
    const char* name;
    const char* module;
    std::vector<std::string> options;
    std::size_t tailFrames; // after the input and the latency
    bool compensated;
    bool endlessNote;
};

void PrintTo(const TailCase& test, std::ostream* out)
{
    *out << test.name;
}

class TailAndLatency : public ::testing::TestWithParam<TailCase>
{
};

TEST_P(TailAndLatency, OutputHoldsTheTailAndLinesUpWhenCompensated)
{
    using test_modules::echo_delay::kLatency;
    const TailCase& test = GetParam();
    ToolFolder folder;
    const AudioBuffer input = testSignal(2, kFrames, kRate);
    writeAudioFile(folder.path("in.wav"), input, SampleFormat::float32);
    std::vector<std::string> arguments{
        "render", testModule(test.module), "in.wav", "out.wav", "--block", "256"};
    arguments.insert(arguments.end(), test.options.begin(), test.options.end());

    const ToolRun run = folder.run(arguments);
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    // Compensation drops the first kLatency frames but leaves the end where it was: without a
    // tail, the output has 1000 + kLatency frames uncompensated and exactly 1000 compensated.
    const std::size_t first = test.compensated ? kLatency : 0;
    expectSameAudio(readAudioFile(folder.path("out.wav")),
                    echoed(input, first, kFrames + kLatency + test.tailFrames - first));
    const std::string note = "reports an endless tail; rendering 10.00 s of it";
    EXPECT_EQ(run.err.find(note) != std::string::npos, test.endlessNote) << run.err;
    // Standard error holds the note alone or nothing at all.
    EXPECT_EQ(occurrences(run.err, "\n"), test.endlessNote ? 1u : 0u) << run.err;
}

// At 44100 Hz, --tail 0.05 is 2205 frames, 0.01 is 441 and the 10 s cut is 441000. EndlessEcho is
// held to the same formula as EchoDelay, so past its one echo the long tail must be silence. A
// tail length given by the user replaces the endless one, and the note goes away.
INSTANTIATE_TEST_SUITE_P(
    EchoDelay, TailAndLatency,
    ::testing::Values(
        TailCase{
            "reported_tail", "EchoDelay", {}, test_modules::echo_delay::kEchoFrames, false, false},
        TailCase{"compensated",
                 "EchoDelay",
                 {"--compensate-latency"},
                 test_modules::echo_delay::kEchoFrames,
                 true,
                 false},
        TailCase{"no_tail", "EchoDelay", {"--tail", "0"}, 0, false, false},
        TailCase{"no_tail_compensated",
                 "EchoDelay",
                 {"--tail", "0", "--compensate-latency"},
                 0,
                 true,
                 false},
        TailCase{"tail_set", "EchoDelay", {"--tail", "0.05"}, 2205, false, false},
        TailCase{"endless_tail_cut", "EndlessEcho", {}, 441000, false, true},
        TailCase{"endless_tail_set",
                 "EndlessEcho",
                 {"--tail", "0.01", "--compensate-latency"},
                 441,
                 true,
                 false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace ferrovane::host::testing
