#include "float_rounding_pair.h"

namespace ferrovane
{

void roundBothToFloat(DoublePair& out, const DoublePair& in)
{
    out.first = static_cast<float>(in.first);
    out.second = static_cast<float>(in.second);
}

} // namespace ferrovane
