// Two doubles rounded to float side by side, compiled in a translation unit
// of their own so that the compiler sees the pair of conversions alone and
// cannot fold them into the test's constants.
#pragma once

namespace ferrovane
{

struct DoublePair
{
    double first;
    double second;
};

void roundBothToFloat(DoublePair& out, const DoublePair& in);

} // namespace ferrovane
