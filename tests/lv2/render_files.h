// What the render tests share: a test signal, 32-bit float WAV files (which
// every host reads and writes without changing a bit), a temporary folder
// for them, and the command that runs lilv's lv2apply on the built bundle.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace ferrovane::test
{

struct Audio
{
    int channels = 0;
    std::vector<float> samples;
};

inline constexpr int kRate = 48000;
inline constexpr int kFrames = 4800;

// Sweeps that rise from silence to well past full scale, a different one in
// each channel, so that every route clips and the filters ring.
Audio testSignal(int channels);

bool writeAudio(const std::string& path, const Audio& audio);
// Nothing (no channels) when the file cannot be read in full.
Audio readAudio(const std::string& path);

// How many samples differ in their bits; every sample of a shorter file
// that the other has counts.
std::size_t differingSamples(const Audio& a, const Audio& b);

const char* pluginUri(int channels);

// A temporary folder of the test's own, and LV2_PATH set to the built
// bundle's folder alone.
class RenderFolder : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    std::string path(const char* name) const;
    // Runs `arguments` with a host program as lv2apply is run: in a sanitizer
    // build, with the sanitizer's runtime loaded first, which an instrumented
    // plug-in library needs, and without its leak check for a host whose own
    // libraries leave memory allocated at its exit.
    enum class Leaks
    {
        Checked,
        HostLeaves,
    };
    static std::string hostCommand(const std::string& arguments, Leaks leaks = Leaks::Checked);

    std::filesystem::path folder;
};

} // namespace ferrovane::test
