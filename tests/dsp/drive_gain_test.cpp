#include "dsp/drive_gain.h"
#include "dsp/soft_clip.h"

#include <gtest/gtest.h>

namespace ferrovane
{
namespace
{

TEST(DriveGain, PublishedGains)
{
    struct Row
    {
        double drive;
        double gain;
    };
    const Row rows[] = {
        {0.0, 0.630957344480193}, {0.25, 0.794328234724281}, {0.5, 1.0},
        {0.75, 1.25892541179417}, {1.0, 1.58489319246111},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.drive);
        // The power function may differ from the published digits in the last bit.
        EXPECT_NEAR(driveGainFromDrive(row.drive), row.gain, 1e-14 * row.gain);
    }
    EXPECT_EQ(driveGainFromDrive(0.5), 1.0);
}

TEST(DriveGain, FullScaleSampleAtTheEndsOfTheRange)
{
    EXPECT_EQ(static_cast<float>(softClip(1.0 * driveGainFromDrive(0.5))), 0.76040614f);
    EXPECT_EQ(static_cast<float>(softClip(-1.0 * driveGainFromDrive(0.5))), -0.76040614f);
    EXPECT_EQ(static_cast<float>(softClip(1.0 * driveGainFromDrive(1.0))), 0.92797315f);
    EXPECT_NEAR(softClip(driveGainFromDrive(0.0)), 0.550, 5e-4);
}

} // namespace
} // namespace ferrovane
