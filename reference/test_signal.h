#pragma once

// The test signal of every host-side test: deterministic noise, uniform in
// -2.5..2.5, so that every route clips and the filters see the whole band.
// Sample `index` of signal `seed` is the same whatever slice it is asked for
// in, so a signal played in blocks of any length stays one signal.

#include <cstdint>
#include <vector>

namespace ferrovane::reference
{

inline float testSample(std::uint32_t seed, std::int64_t index)
{
    // A 64-bit mix of seed and index (the splitmix64 finaliser).
    std::uint64_t x = (std::uint64_t{seed} << 32) ^ static_cast<std::uint64_t>(index);
    x += 0x9E3779B97F4A7C15u;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9u;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBu;
    x ^= x >> 31;
    return (static_cast<float>(x >> 40) / 16777216.0f - 0.5f) * 5.0f;
}

// Samples start .. start + count - 1 of signal seed.
inline std::vector<float> testSignal(std::uint32_t seed, std::int64_t start, int count)
{
    std::vector<float> samples(count > 0 ? static_cast<std::size_t>(count) : 0);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = testSample(seed, start + static_cast<std::int64_t>(i));
    return samples;
}

} // namespace ferrovane::reference
