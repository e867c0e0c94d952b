// The fuzzer's bytes read front to back as the values a target needs. Past
// the end every value reads as zero, so any input is a complete one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

namespace ferrovane::fuzz
{

class FuzzInput
{
public:
    FuzzInput(const std::uint8_t* data, std::size_t size)
        : data(data)
        , size(size)
    {
    }

    bool empty() const { return position >= size; }
    std::size_t remaining() const { return empty() ? 0 : size - position; }

    // The next sizeof(T) bytes, little-endian, zero where the input has ended.
    template <typename T>
    T take()
    {
        static_assert(std::is_trivially_copyable_v<T>);
        unsigned char bytes[sizeof(T)] = {};
        const std::size_t n = remaining() < sizeof(T) ? remaining() : sizeof(T);
        if (n > 0)
            std::memcpy(bytes, data + position, n);
        position += sizeof(T);
        T value;
        std::memcpy(&value, bytes, sizeof(T));
        return value;
    }

    // A value in 0..count-1 from one byte.
    unsigned choose(unsigned count) { return take<std::uint8_t>() % count; }

    bool flag() { return (take<std::uint8_t>() & 1) != 0; }

    // Up to maxBytes of what is left, as they stand.
    std::vector<std::uint8_t> bytes(std::size_t maxBytes)
    {
        const std::size_t n = remaining() < maxBytes ? remaining() : maxBytes;
        std::vector<std::uint8_t> out(data + (empty() ? size : position),
                                      data + (empty() ? size : position) + n);
        position += n;
        return out;
    }

private:
    const std::uint8_t* data;
    std::size_t size;
    std::size_t position = 0;
};

} // namespace ferrovane::fuzz
