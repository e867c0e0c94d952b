#pragma once

namespace ferrovane::host
{

// The rate of the built-in signal, and of every set-up that has no input file
// to take a rate from.
inline constexpr double kDefaultSampleRate = 48000.0;

} // namespace ferrovane::host
