#pragma once

namespace ferrovane
{

// Clamp every sample above 1 to 1 and every sample below -1 to -1. Samples of
// exactly +-1 and NaN stay as they are. A count of 0 or less does nothing.
void hardClip(float* samples, int count);

} // namespace ferrovane
