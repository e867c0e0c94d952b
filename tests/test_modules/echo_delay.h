// What the echo delay module does, for the module and for the tests that
// check its audio: out[n] = in[n - kLatency] + kEchoGain * in[n - kLatency -
// kEchoFrames]. It reports kLatency as its latency and the echo's length as
// its tail (or an endless tail, built so).
#pragma once

namespace test_modules::echo_delay
{

constexpr int kLatency = 64;
constexpr int kEchoFrames = 480;
constexpr float kEchoGain = 0.5f;

} // namespace test_modules::echo_delay
