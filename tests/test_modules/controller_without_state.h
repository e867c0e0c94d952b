// What the host tests know of the module whose edit controller keeps no state.
#pragma once

namespace test_modules::controller_without_state
{

// The gain's normalized value times this is the factor the input is scaled by.
constexpr double kGainRange = 2.0;
constexpr double kDefaultNormalized = 0.5;

} // namespace test_modules::controller_without_state
