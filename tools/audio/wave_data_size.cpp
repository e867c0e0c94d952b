/*
 * Decides whether the sizes in a WAV header state the audio's length or leave it open.
 */
#include "audio/wave_data_size.h"

namespace ferrovane::host
{

bool isPlaceholderDataSize(std::uint32_t size, std::uint32_t blockAlign)
{
    if (size == 0)
        return true;
    // With 6-byte blocks, 0x7FFFFFFF also matches as 0x7FFFFFFE; a block size of 0 never reaches
    // the remainder.
    for (const std::uint32_t placeholder : {0x7FFFF000u, 0x7FFFFFFFu, 0xFFFFFFFFu})
        if (size == placeholder ||
            (blockAlign > 1 && size == placeholder - placeholder % blockAlign))
            return true;
    return false;
}

std::optional<std::uint64_t> waveDataSize(std::uint32_t size,
                                          std::optional<std::uint64_t> largeSize, bool rf64,
                                          std::uint32_t blockAlign)
{
    if (rf64 && largeSize)
    {
        // The ds64 size decides alone: even when it is open, the 32-bit size is not consulted.
        if (*largeSize != 0 && *largeSize != ~std::uint64_t{0})
            return *largeSize;
        return std::nullopt;
    }
    if (isPlaceholderDataSize(size, blockAlign))
        return std::nullopt;
    return size;
}

bool isFinishedEmptyWave(std::uint32_t dataSize, std::uint64_t riffSize, std::uint64_t fileLength)
{
    // The RIFF size leaves out its own 8 leading bytes: 36 in a 44-byte file.
    return dataSize == 0 && riffSize + 8 == fileLength;
}

} // namespace ferrovane::host
