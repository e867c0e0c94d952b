#pragma once

// Bit-for-bit comparison of sample buffers, for tests that hold production
// output against the reference. Two NaNs with the same bits count as equal.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>

namespace ferrovane::reference
{

inline bool sameBits(double a, double b)
{
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

inline bool sameBits(float a, float b)
{
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

// Index of the first sample whose bits differ, or -1 when the two buffers
// have the same length and the same bits throughout.
template <typename Sample>
std::ptrdiff_t firstDifference(std::span<const Sample> a, std::span<const Sample> b)
{
    const std::size_t common = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < common; ++i)
        if (!sameBits(a[i], b[i]))
            return static_cast<std::ptrdiff_t>(i);
    return a.size() == b.size() ? -1 : static_cast<std::ptrdiff_t>(common);
}

} // namespace ferrovane::reference
