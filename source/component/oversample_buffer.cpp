#include "component/oversample_buffer.h"

#include "dsp/oversampling.h"

#include <cstddef>
#include <limits>
#include <new>

namespace Steinberg::Vst
{

bool OversampleBuffer::resize(int32 newBlockLength) noexcept
{
    constexpr std::size_t kMaxBlockLength = std::numeric_limits<std::ptrdiff_t>::max() /
                                            (sizeof(double) * ferrovane::kOversamplingFactor);
    if (newBlockLength <= 0 || static_cast<std::size_t>(newBlockLength) > kMaxBlockLength)
        return false;
    if (newBlockLength == blockLength)
        return true;
    const std::size_t newSize =
        static_cast<std::size_t>(newBlockLength) * ferrovane::kOversamplingFactor;
    std::unique_ptr<double[]> fresh(new (std::nothrow) double[newSize]);
    if (!fresh)
        return false;
    data = std::move(fresh);
    size = newSize;
    blockLength = newBlockLength;
    return true;
}

} // namespace Steinberg::Vst
