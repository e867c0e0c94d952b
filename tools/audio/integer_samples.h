#pragma once

#include <cstddef>
#include <cstdint>

namespace ferrovane::host
{

enum class Dither
{
    none,
    tpdf, // triangular noise of +-1 step, added before rounding a sample between steps
};

// What sox users expect: dither when reducing to 16 bits, none at 24 bits,
// where the noise floor lies below that of any converter.
Dither defaultDither(int bits);

// Float samples as integers of `bits` bits (16 or 24): scaled so that 1.0 is
// full scale, dithered if asked (unless already on a step), rounded to the
// nearest step (ties to even)
// and clipped to the integer range. The result is left-aligned in 32 bits, the form
// libsndfile's int interface takes and passes on without rounding of its
// own. The dither noise is the same on every run, so that a render gives
// the same bytes each time.
class IntegerSamples
{
public:
    IntegerSamples(int bits, Dither dither);

    // `sample` must be finite.
    std::int32_t convert(float sample);

    // Samples whose undithered step lay outside the integer range.
    std::size_t clipped() const { return clippedCount; }

private:
    double uniform();

    double scale;
    double lowest;
    double highest;
    int shift;
    Dither dither;
    std::uint64_t noiseState;
    std::size_t clippedCount{0};
};

} // namespace ferrovane::host
