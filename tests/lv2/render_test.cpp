// The LV2 plug-ins as lilv's lv2apply runs them against the VST 3 bundle as
// the command-line host renders it, in one-sample blocks as lv2apply runs:
// the same settings give the same bits on every route, mono and stereo.
#include <sndfile.h>
#include <stdlib.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace ferrovane::test
{
namespace
{

struct Audio
{
    int channels = 0;
    std::vector<float> samples;
};

constexpr int kRate = 48000;
constexpr int kFrames = 4800;

// Sweeps that rise from silence to well past full scale, a different one in
// each channel, so that every route clips and the filters ring.
Audio testSignal(int channels)
{
    Audio audio{channels, std::vector<float>(static_cast<std::size_t>(kFrames) * channels)};
    for (int k = 0; k < kFrames; ++k)
        for (int c = 0; c < channels; ++c)
        {
            const double level = 2.5 * k / kFrames;
            const double frequency = 220.0 * (c + 1) + 3.0 * k / kFrames * 1000.0;
            audio.samples[static_cast<std::size_t>(k) * channels + c] =
                static_cast<float>(level * std::sin(2.0 * M_PI * frequency * k / kRate));
        }
    return audio;
}

bool writeAudio(const std::string& path, const Audio& audio)
{
    SF_INFO info{};
    info.samplerate = kRate;
    info.channels = audio.channels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (file == nullptr)
        return false;
    const sf_count_t frames = static_cast<sf_count_t>(audio.samples.size()) / audio.channels;
    const bool written = sf_writef_float(file, audio.samples.data(), frames) == frames;
    return sf_close(file) == 0 && written;
}

Audio readAudio(const std::string& path)
{
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (file == nullptr)
        return {};
    Audio audio{info.channels,
                std::vector<float>(static_cast<std::size_t>(info.frames) * info.channels)};
    if (sf_readf_float(file, audio.samples.data(), info.frames) != info.frames)
        audio = {};
    sf_close(file);
    return audio;
}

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

class RenderTest : public ::testing::TestWithParam<std::tuple<int, Case>>
{
protected:
    void SetUp() override
    {
        folder = std::filesystem::temp_directory_path() / "ferrovane-lv2-render-XXXXXX";
        std::string made = folder.string();
        ASSERT_NE(::mkdtemp(made.data()), nullptr);
        folder = made;
        ::setenv("LV2_PATH", FERROVANE_LV2_FOLDER, 1);
#ifdef FERROVANE_LV2APPLY_PRELOAD
        lv2apply = "LD_PRELOAD=" FERROVANE_LV2APPLY_PRELOAD " lv2apply";
#endif
    }
    void TearDown() override
    {
        std::filesystem::remove_all(folder);
    }

    std::string path(const char* name) const
    {
        return (folder / name).string();
    }

    std::filesystem::path folder;
    std::string lv2apply = "lv2apply";
};

TEST_P(RenderTest, Lv2applyGivesTheVst3Bits)
{
    const auto& [channels, settings] = GetParam();
    ASSERT_TRUE(writeAudio(path("in.wav"), testSignal(channels)));
    const std::string uri =
        channels == 1 ? "urn:vornhage:ferrovane:mono" : "urn:vornhage:ferrovane:stereo";
    const std::string lv2 = lv2apply + " -i " + path("in.wav") + " -o " + path("lv2.wav") + " " +
                            settings.lv2 + " " + uri;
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
    std::size_t differing = 0;
    for (std::size_t i = 0; i < fromLv2.samples.size(); ++i)
        differing += std::memcmp(&fromLv2.samples[i], &fromVst3.samples[i], sizeof(float)) != 0;
    EXPECT_EQ(differing, 0u);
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
