#include "audio/integer_samples.h"

#include <algorithm>
#include <cmath>

namespace ferrovane::host
{
namespace
{

constexpr std::uint64_t kNoiseSeed = 0x9E3779B97F4A7C15u;

} // namespace

Dither defaultDither(int bits)
{
    return bits <= 16 ? Dither::tpdf : Dither::none;
}

IntegerSamples::IntegerSamples(int bits, Dither dither_)
    : scale(std::ldexp(1.0, bits - 1))
    , lowest(-scale)
    , highest(scale - 1.0)
    , shift(32 - bits)
    , dither(dither_)
    , noiseState(kNoiseSeed)
{
}

// xorshift64*: a fixed sequence on every platform, unlike the standard
// library's distributions.
double IntegerSamples::uniform()
{
    noiseState ^= noiseState >> 12;
    noiseState ^= noiseState << 25;
    noiseState ^= noiseState >> 27;
    const std::uint64_t value = noiseState * 0x2545F4914F6CDD1Du;
    return static_cast<double>(value >> 11) * 0x1.0p-53;
}

std::int32_t IntegerSamples::convert(float sample)
{
    const double scaled = static_cast<double>(sample) * scale;
    // Ties to even: at 24 bits many loud float samples lie exactly half-way
    // between two steps, and rounding them all up would add an offset.
    const double step = std::nearbyint(scaled);
    if (step < lowest || step > highest)
        ++clippedCount;
    double value = step;
    // A sample already on a step (from an input of as many bits or fewer, or
    // silence) has nothing to lose in rounding: it is copied, as sox does.
    if (dither == Dither::tpdf && scaled != step)
        value = std::nearbyint(scaled + uniform() - uniform());
    value = std::clamp(value, lowest, highest);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::int32_t>(value))
                                     << shift);
}

} // namespace ferrovane::host
