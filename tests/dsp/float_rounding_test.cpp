// The saved state keeps Drive and its gain as floats, so the build must keep
// every double->float rounding, also where two of them stand side by side
// (a pattern that g++ 12's SLP vectoriser once turned into a plain copy).
#include <gtest/gtest.h>

namespace
{

struct Pair
{
    double first;
    double second;
};

[[gnu::noipa]] void roundBothToFloat(Pair& out, const Pair& in)
{
    out.first = static_cast<float>(in.first);
    out.second = static_cast<float>(in.second);
}

TEST(FloatRounding, NeighbouringConversionsKeepTheirRounding)
{
    const Pair in{0.3, 1.4125375446227544};
    Pair out{};
    roundBothToFloat(out, in);
    EXPECT_EQ(out.first, 0.30000001192092896);
    EXPECT_EQ(out.second, 1.4125375747680664);
}

} // namespace
