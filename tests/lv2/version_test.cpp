// The LV2 minor version of product versions in their order, each part at
// its limits: always even and not 0 (a release to LV2 hosts), and always
// greater for a later version.
#include "lv2/lv2_version.h"

#include <gtest/gtest.h>

#include <iterator>

namespace ferrovane::lv2
{
namespace
{

constexpr ProductVersion kAscending[] = {
    {0, 0, 0, 1},    {0, 0, 0, 99}, {0, 0, 1, 0},  {0, 0, 99, 99},    {0, 1, 0, 0},
    {0, 99, 99, 99}, {1, 0, 0, 0},  {1, 0, 0, 1},  {1, 0, 1, 0},      {1, 1, 0, 0},
    {1, 2, 3, 4},    {2, 0, 0, 0},  {10, 0, 0, 0}, {999, 99, 99, 99},
};

TEST(Lv2VersionTest, LaterReleasesGetGreaterEvenMinorVersions)
{
    for (std::size_t i = 0; i < std::size(kAscending); ++i)
    {
        const ProductVersion& version = kAscending[i];
        ASSERT_TRUE(fitsMinorVersion(version)) << i;
        const std::uint32_t minor = minorVersionOf(version);
        EXPECT_GT(minor, 0u) << i;
        EXPECT_EQ(minor % 2, 0u) << i;
        // Hosts read it into a 32-bit signed integer.
        EXPECT_LE(minor, 0x7fffffffu) << i;
        if (i > 0)
        {
            EXPECT_GT(minor, minorVersionOf(kAscending[i - 1])) << i;
        }
    }
    EXPECT_EQ(minorVersionOf({1, 2, 3, 4}), 2040608u);
}

TEST(Lv2VersionTest, PartsBeyondTheDigitsDoNotFit)
{
    for (const ProductVersion& version :
         {ProductVersion{1000, 0, 0, 0}, ProductVersion{1, 100, 0, 0}, ProductVersion{1, 0, 100, 0},
          ProductVersion{1, 0, 0, 100}})
        EXPECT_FALSE(fitsMinorVersion(version));
}

} // namespace
} // namespace ferrovane::lv2
