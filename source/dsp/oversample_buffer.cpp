#include "dsp/oversample_buffer.h"

#include "dsp/oversampling.h"

#include <cstddef>
#include <limits>
#include <new>

namespace ferrovane
{

bool OversampleBuffer::resize(int newBlockLength) noexcept
{
    constexpr std::size_t kMaxBlockLength =
        std::numeric_limits<std::ptrdiff_t>::max() / (sizeof(double) * kOversamplingFactor);
    if (newBlockLength <= 0 || static_cast<std::size_t>(newBlockLength) > kMaxBlockLength)
        return false;
    if (newBlockLength == blockLength)
        return true;
    const std::size_t newSize = static_cast<std::size_t>(newBlockLength) * kOversamplingFactor;
    std::unique_ptr<double[]> fresh(new (std::nothrow) double[newSize]);
    if (!fresh)
        return false;
    data = std::move(fresh);
    size = newSize;
    blockLength = newBlockLength;
    return true;
}

} // namespace ferrovane
