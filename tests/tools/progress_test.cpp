// The progress bar's line fits every terminal width without wrapping and
// keeps what tells the most: the share done, then the times, then the
// label, then the bar.

#include "common/progress.h"

#include <gtest/gtest.h>

namespace ferrovane::host
{
namespace
{

TEST(ProgressLine, FitsEveryWidth)
{
    for (std::size_t width = 1; width <= 200; ++width)
        for (std::size_t total : {std::size_t{0}, std::size_t{1000}})
        {
            const std::string line = progressLine("rendering", 250, total, 48000.0, 3.0, width);
            EXPECT_LT(line.size(), width) << "width " << width << ": " << line;
        }
}

TEST(ProgressLine, ShowsTimeTakenAndTimeLeft)
{
    struct Case
    {
        std::size_t width;
        std::string line;
    };
    const Case cases[] = {
        {80, "rendering [#########.............................]  25% 0:03 elapsed, 0:09 left"},
        {50, "rendering [##......]  25% 0:03 elapsed, 0:09 left"},
        {40, "rendering  25% 0:03 elapsed, 0:09 left"},
        {30, " 25% 0:03 elapsed, 0:09 left"},
        {10, " 25%"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(progressLine("rendering", 250, 1000, 48000.0, 3.0, c.width), c.line) << c.width;
    EXPECT_EQ(progressLine("rendering", 0, 1000, 48000.0, 0.0, 80).find("--:-- left"), 69u);
}

// A stream of unknown length has no share: the audio done is shown instead.
TEST(ProgressLine, UnknownTotalShowsTheAudioDone)
{
    const std::size_t done = 48000 * 75;
    EXPECT_EQ(progressLine("rendering", done, 0, 48000.0, 4000.0, 80),
              "rendering 1:15 of audio, 1:06:40 elapsed");
    EXPECT_EQ(progressLine("rendering", done, 0, 48000.0, 4000.0, 31),
              "1:15 of audio, 1:06:40 elapsed");
    EXPECT_EQ(progressLine("rendering", done, 0, 48000.0, 4000.0, 20), "1:15 of audio");
}

} // namespace
} // namespace ferrovane::host
