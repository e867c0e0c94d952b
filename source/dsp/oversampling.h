#pragma once

namespace ferrovane
{

// The HQ routes run the curve at this many times the host's sample rate.
inline constexpr int kOversamplingFactor = 8;

} // namespace ferrovane
