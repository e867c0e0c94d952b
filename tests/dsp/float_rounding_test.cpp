// The saved state keeps Drive and its gain as floats, so the build must keep
// every double->float rounding, also where two of them stand side by side
// (a pattern that g++ 12's SLP vectoriser turns into a plain copy; the build
// turns that vectoriser off, in the top-level CMakeLists.txt).
#include "float_rounding_pair.h"

#include <gtest/gtest.h>

namespace ferrovane
{
namespace
{

TEST(FloatRounding, NeighbouringConversionsKeepTheirRounding)
{
    const DoublePair in{0.3, 1.4125375446227544};
    DoublePair out{};
    roundBothToFloat(out, in);
    EXPECT_EQ(out.first, 0.30000001192092896);
    EXPECT_EQ(out.second, 1.4125375747680664);
}

} // namespace
} // namespace ferrovane
