// The plug-ins in the headless hosts that users clip files with, GStreamer's
// lv2 element and ffmpeg's lv2 filter, as docs/formats.md shows them: each gives
// lv2apply's bits, mono and stereo. GStreamer groups the stereo plug-in's
// ports into one two-channel element only by their port groups, and gives
// its switches false whatever their default, so the enabled port is set.
#include "render_files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace ferrovane::test
{
namespace
{

enum class Host
{
    GStreamer,
    Ffmpeg,
};

// The element name that GStreamer makes of a plug-in's URI.
std::string elementName(const std::string& uri)
{
    std::string name = uri;
    for (char& c : name)
        if (c == ':')
            c = '-';
    return name;
}

// ffmpeg's filter graph takes a colon in an option's value escaped.
std::string ffmpegUri(const std::string& uri)
{
    std::string escaped;
    for (char c : uri)
        escaped += c == ':' ? std::string("\\\\:") : std::string(1, c);
    return escaped;
}

class HeadlessHostTest : public RenderFolder,
                         public ::testing::WithParamInterface<std::tuple<Host, int>>
{
protected:
    // HQ with Drive and BW set: the route with the most state, off defaults.
    std::string command(Host host, int channels) const
    {
        const std::string uri = pluginUri(channels);
        if (host == Host::GStreamer)
            // A registry of the test's own, which scans the built bundle.
            return "GST_REGISTRY=" + path("registry.bin") +
                   " gst-launch-1.0 -q filesrc location=" + path("in.wav") +
                   " ! wavparse ! audioconvert ! " + elementName(uri) +
                   " enabled=true drive=12 hq=true bw=true ! audioconvert ! wavenc ! filesink "
                   "location=" +
                   path("host.wav");
        return "ffmpeg -nostdin -loglevel error -i " + path("in.wav") +
               " -af 'lv2=p=" + ffmpegUri(uri) + ":c=drive=12|hq=1|bw=1' -c:a pcm_f32le " +
               path("host.wav");
    }
};

TEST_P(HeadlessHostTest, GivesLv2applysBits)
{
    const auto& [host, channels] = GetParam();
    ASSERT_TRUE(writeAudio(path("in.wav"), testSignal(channels)));
    const std::string reference =
        hostCommand("lv2apply -i " + path("in.wav") + " -o " + path("lv2apply.wav") +
                    " -c drive 12 -c hq 1 -c bw 1 " + pluginUri(channels));
    // GStreamer's plug-ins, its lv2 element among them, leave memory
    // allocated at its exit.
    const std::string run = hostCommand(
        command(host, channels), host == Host::GStreamer ? Leaks::HostLeaves : Leaks::Checked);
    ASSERT_EQ(std::system(reference.c_str()), 0) << reference;
    ASSERT_EQ(std::system(run.c_str()), 0) << run;

    const Audio expected = readAudio(path("lv2apply.wav"));
    const Audio played = readAudio(path("host.wav"));
    ASSERT_EQ(expected.channels, channels);
    ASSERT_EQ(played.channels, channels);
    EXPECT_EQ(differingSamples(played, expected), 0u);
    EXPECT_NE(played.samples, readAudio(path("in.wav")).samples);
}

INSTANTIATE_TEST_SUITE_P(
    Hosts, HeadlessHostTest,
    ::testing::Combine(::testing::Values(Host::GStreamer, Host::Ffmpeg), ::testing::Values(1, 2)),
    [](const auto& info)
    {
        return std::string(std::get<0>(info.param) == Host::GStreamer ? "gstreamer_" : "ffmpeg_") +
               (std::get<1>(info.param) == 1 ? "mono" : "stereo");
    });

} // namespace
} // namespace ferrovane::test
