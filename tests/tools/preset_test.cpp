// Presets through the tool: what one run saves, a fresh process loads, with
// the same parameter texts, the same state and the audio that state gives.

#include "reference_render.h"
#include "tool_runner.h"

#include "audio/audio_file.h"
#include "audio/default_signal.h"
#include "plugin/preset_file.h"

#include <gtest/gtest.h>

#include <cstring>

namespace ferrovane::host::testing
{
namespace
{

std::string parameterLine(const std::string& output)
{
    const auto start = output.find("parameters: ");
    if (start == std::string::npos)
        return {};
    return output.substr(start, output.find('\n', start) - start);
}

// A restored component plays with the drive gain its state holds, a float.
double storedGain(const PresetContents& preset)
{
    float gain = 0.0f;
    std::memcpy(&gain, preset.componentState.data() + 4, sizeof gain);
    return gain;
}

TEST(Preset, RoundTripThroughAFreshInstance)
{
    ToolFolder folder;
    const ToolRun saved = folder.run({"render", bundle(), "--test-signal", "first.wav", "Drive=+6",
                                      "HQ=on", "BW=on", "--save-preset", "first.vstpreset"});
    ASSERT_EQ(saved.exitStatus, 0) << saved.err;
    EXPECT_EQ(parameterLine(saved.out), "parameters: Drive 6.00 dB, HQ on, BW on, Bypass Off");

    const ToolRun loaded =
        folder.run({"render", bundle(), "--test-signal", "second.wav", "--preset",
                    "first.vstpreset", "--save-preset", "second.vstpreset"});
    ASSERT_EQ(loaded.exitStatus, 0) << loaded.err;
    EXPECT_EQ(parameterLine(loaded.out), parameterLine(saved.out));
    EXPECT_EQ(fileBytes(folder.path("second.vstpreset")),
              fileBytes(folder.path("first.vstpreset")));

    const PresetContents preset = readPresetFile(folder.path("first.vstpreset"));
    EXPECT_EQ(preset.classId, "A3247FF50774457584906710687690D6");
    ASSERT_EQ(preset.componentState.size(), 20u);
    ASSERT_TRUE(preset.controllerState);
    EXPECT_EQ(preset.controllerState->size(), 257u);
    const double gain = storedGain(preset);
    expectSameAudio(readAudioFile(folder.path("second.wav")),
                    referenceRender(defaultSignal(), 512, {true, true, false},
                                    [gain](double) { return gain; }));

    const ToolRun info = folder.run({"info", bundle(), "--preset", "first.vstpreset"});
    ASSERT_EQ(info.exitStatus, 0) << info.err;
    EXPECT_NE(info.out.find("6.00 dB"), std::string::npos) << info.out;
}

TEST(Preset, SavePresetCommandWithSettingsOnTopWhenLoaded)
{
    ToolFolder folder;
    const ToolRun saved = folder.run({"save-preset", bundle(), "p.vstpreset", "Drive=-9", "BW=on"});
    ASSERT_EQ(saved.exitStatus, 0) << saved.err;
    EXPECT_EQ(parameterLine(saved.out), "parameters: Drive -9.00 dB, HQ off, BW on, Bypass Off");

    const ToolRun render = folder.run(
        {"render", bundle(), "--test-signal", "out.wav", "--preset", "p.vstpreset", "HQ=on"});
    ASSERT_EQ(render.exitStatus, 0) << render.err;
    EXPECT_EQ(parameterLine(render.out), "parameters: Drive -9.00 dB, HQ on, BW on, Bypass Off");
    const double gain = storedGain(readPresetFile(folder.path("p.vstpreset")));
    expectSameAudio(readAudioFile(folder.path("out.wav")),
                    referenceRender(defaultSignal(), 512, {true, true, false},
                                    [gain](double) { return gain; }));
}

} // namespace
} // namespace ferrovane::host::testing
