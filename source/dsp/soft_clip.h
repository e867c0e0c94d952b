#pragma once

#include <bit>
#include <cstdint>

namespace ferrovane
{

// Constants of the waveshaping curve, given by their IEEE 754 bit patterns so
// that no decimal conversion can change them.
inline constexpr double kCurveP =
    std::bit_cast<double>(std::uint64_t{0x3FD7AFFFA1AEB983}); // 0.37011709966
inline constexpr double kCurveQ =
    std::bit_cast<double>(std::uint64_t{0x3FF291A64C75F379}); // 1.1605589854
inline constexpr double kCurveR =
    std::bit_cast<double>(std::uint64_t{0x3FBB6AE8F5980A32}); // 0.1071000671

// Internal linkage: the HQ wavefront instantiates the curve in files built for
// wider instruction sets, and no such copy may stand in for another file's.
namespace
{

// The odd waveshaping curve y = v / ((v * P) * v + Q) + v * R, for a double or
// a vector of doubles lane by lane. The denominator depends on v squared only,
// so the curve is odd without any branch. It is not bounded: for large |v| it
// grows as R * v. NaN and infinite inputs give NaN. The operations run in
// exactly this order; the results are compared bit for bit.
template <typename T>
[[gnu::always_inline]] inline T softClipCurve(T v)
{
    T t = v * kCurveP;
    t = t * v;
    t = t + kCurveQ;
    const T q = v / t;
    return q + v * kCurveR;
}

inline double softClip(double v)
{
    return softClipCurve(v);
}

} // namespace

} // namespace ferrovane
