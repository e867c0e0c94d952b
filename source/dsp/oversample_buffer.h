// The work space of the HQ routes: eight doubles for each sample of the block
// length it was sized for. Sized on the main thread only, never while blocks
// are processed; it cannot be copied.
#pragma once

#include <cstddef>
#include <memory>
#include <span>

namespace ferrovane
{

class OversampleBuffer
{
public:
    OversampleBuffer() = default;
    OversampleBuffer(const OversampleBuffer&) = delete;
    OversampleBuffer& operator=(const OversampleBuffer&) = delete;

    // Room for blocks of blockLength samples. False, keeping the previous room,
    // for a length of 0 or less or one whose memory cannot be had.
    bool resize(int blockLength) noexcept;

    // The block length there is room for; 0 before the first resize succeeds.
    int getBlockLength() const { return blockLength; }
    std::span<double> samples() const { return {data.get(), size}; }

private:
    std::unique_ptr<double[]> data;
    std::size_t size = 0;
    int blockLength = 0;
};

} // namespace ferrovane
