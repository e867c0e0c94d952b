// The LV2 plug-ins as lilv's lv2apply runs them against the VST 3 bundle as
// the command-line host renders it, in one-sample blocks as lv2apply runs:
// the same settings give the same bits on every route, mono and stereo.
#include "render_files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace ferrovane::test
{
namespace
{

struct Case
{
    const char* name;
    // For ferrovane-host render, and the same settings as lv2apply's -c pairs.
    const char* vst3;
    const char* lv2;
};

const Case kCases[] = {
    {"defaults", "", ""},
    {"base", "Drive=+9 HQ=off BW=off", "-c drive 9 -c hq 0 -c bw 0"},
    {"base_bw", "Drive=+9 HQ=off BW=on", "-c drive 9 -c bw 1"},
    {"hq", "Drive=-13.5 HQ=on BW=off", "-c drive -13.5 -c hq 1"},
    {"hq_bw", "Drive=+18 HQ=on BW=on", "-c drive 18 -c hq 1 -c bw 1"},
    {"bypass", "Drive=+18 HQ=on BW=on Bypass=On", "-c drive 18 -c hq 1 -c bw 1 -c enabled 0"},
    // Non-finite Drive values: NaN is ignored, infinity is held to the scale.
    {"nan_drive", "HQ=on", "-c drive nan -c hq 1"},
    {"infinite_drive", "Drive=-18", "-c drive -inf"},
};

class RenderTest : public RenderFolder, public ::testing::WithParamInterface<std::tuple<int, Case>>
{
};

TEST_P(RenderTest, Lv2applyGivesTheVst3Bits)
{
    const auto& [channels, settings] = GetParam();
    ASSERT_TRUE(writeAudio(path("in.wav"), testSignal(channels)));
    const std::string lv2 = hostCommand("lv2apply -i " + path("in.wav") + " -o " + path("lv2.wav") +
                                        " " + settings.lv2 + " " + pluginUri(channels));
    const std::string vst3 = std::string(FERROVANE_HOST) + " render --quiet --block 1 " +
                             FERROVANE_BUNDLE + " " + path("in.wav") + " " + path("vst3.wav") +
                             " " + settings.vst3 + " 2>/dev/null";
    ASSERT_EQ(std::system(lv2.c_str()), 0) << lv2;
    ASSERT_EQ(std::system(vst3.c_str()), 0) << vst3;

    const Audio fromLv2 = readAudio(path("lv2.wav"));
    const Audio fromVst3 = readAudio(path("vst3.wav"));
    ASSERT_EQ(fromLv2.channels, channels);
    ASSERT_EQ(fromVst3.channels, channels);
    ASSERT_EQ(fromLv2.samples.size(), static_cast<std::size_t>(kFrames) * channels);
    ASSERT_EQ(fromVst3.samples.size(), fromLv2.samples.size());
    EXPECT_EQ(differingSamples(fromLv2, fromVst3), 0u);
    // The settings took effect: only the bypass passes the input through.
    const Audio input = readAudio(path("in.wav"));
    EXPECT_EQ(fromLv2.samples == input.samples, std::string(settings.name) == "bypass");
}

INSTANTIATE_TEST_SUITE_P(Routes, RenderTest,
                         ::testing::Combine(::testing::Values(1, 2), ::testing::ValuesIn(kCases)),
                         [](const auto& info)
                         {
                             return std::string(std::get<0>(info.param) == 1 ? "mono_"
                                                                             : "stereo_") +
                                    std::get<1>(info.param).name;
                         });

} // namespace
} // namespace ferrovane::test
