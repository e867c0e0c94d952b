/*
 * Gives the LV2 render tests their input, file access and command lines. A test writes a generated
 * signal as a float WAV into a temporary folder of its own, has host programs render it there
 * through a shell, then reads the results back and counts the samples whose bits differ. The
 * folder exists only between SetUp and TearDown, so paths are valid only inside a test body.
 */
#include "render_files.h"

#include <sndfile.h>
#include <stdlib.h>

#include <cmath>
#include <cstring>

namespace ferrovane::test
{

Audio testSignal(int channels)
{
    Audio audio{channels, std::vector<float>(static_cast<std::size_t>(kFrames) * channels)};
    for (int k = 0; k < kFrames; ++k)
        for (int c = 0; c < channels; ++c)
        {
            // The level climbs from 0 towards 2.5, passing full scale at two fifths of the length.
            const double level = 2.5 * k / kFrames;
            // Multiplying this rising value by k below makes the pitch climb twice as fast:
            // channel 0 sweeps from 220 Hz to about 6220 Hz, not 3220.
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
    // The file is closed even after a short write, and a failed close also counts as failure.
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
    // A partial read is dropped whole, so callers check the channel count before comparing
    // samples.
    if (sf_readf_float(file, audio.samples.data(), info.frames) != info.frames)
        audio = {};
    sf_close(file);
    return audio;
}

std::size_t differingSamples(const Audio& a, const Audio& b)
{
    // Samples beyond the shorter length each count as differing: lengths 10 and 8 give at least 2.
    const std::size_t common = std::min(a.samples.size(), b.samples.size());
    std::size_t differing = std::max(a.samples.size(), b.samples.size()) - common;
    // Comparing bytes tells 0.0 from -0.0 and lets identical NaNs match, which == would not.
    for (std::size_t i = 0; i < common; ++i)
        differing += std::memcmp(&a.samples[i], &b.samples[i], sizeof(float)) != 0;
    return differing;
}

const char* pluginUri(int channels)
{
    return channels == 1 ? "urn:vornhage:ferrovane:mono" : "urn:vornhage:ferrovane:stereo";
}

void RenderFolder::SetUp()
{
    folder = std::filesystem::temp_directory_path() / "ferrovane-lv2-render-XXXXXX";
    // mkdtemp replaces the X's in place, so it needs a writable copy of the template.
    std::string made = folder.string();
    ASSERT_NE(::mkdtemp(made.data()), nullptr);
    folder = made;
    ::setenv("LV2_PATH", FERROVANE_LV2_FOLDER, 1);
}

void RenderFolder::TearDown()
{
    std::filesystem::remove_all(folder);
}

std::string RenderFolder::path(const char* name) const
{
    return (folder / name).string();
}

std::string RenderFolder::hostCommand(const std::string& arguments, Leaks leaks)
{
#ifdef FERROVANE_SANITIZER_PRELOAD
    // Both settings are shell assignments before the command, so they affect that host process and
    // not the test itself.
    const std::string unchecked = leaks == Leaks::HostLeaves ? "ASAN_OPTIONS=detect_leaks=0 " : "";
    return unchecked + "LD_PRELOAD=" FERROVANE_SANITIZER_PRELOAD " " + arguments;
#else
    static_cast<void>(leaks);
    return arguments;
#endif
}

} // namespace ferrovane::test
