// EditQueue: the editor's edits on their way from the main thread to the
// thread that plays them (process, or flush). One writer and one reader,
// a fixed ring: pushing and popping never allocate, lock or wait.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace ferrovane::clap
{

struct Edit
{
    enum class Kind : std::uint8_t
    {
        Begin,
        Value,
        End,
    };
    Kind kind;
    std::uint32_t id;
    // Normalized; Value only.
    double normalized;
};

class EditQueue
{
public:
    static constexpr std::size_t kCapacity = 256;

    // The writer's end; false when the ring is full.
    bool push(const Edit& edit)
    {
        const std::size_t tail = written.load(std::memory_order_relaxed);
        if (tail - read.load(std::memory_order_acquire) == kCapacity)
            return false;
        edits[tail % kCapacity] = edit;
        written.store(tail + 1, std::memory_order_release);
        return true;
    }

    // The reader's end; false when the ring is empty.
    bool pop(Edit& edit)
    {
        const std::size_t head = read.load(std::memory_order_relaxed);
        if (head == written.load(std::memory_order_acquire))
            return false;
        edit = edits[head % kCapacity];
        read.store(head + 1, std::memory_order_release);
        return true;
    }

    bool empty() const
    {
        return read.load(std::memory_order_acquire) == written.load(std::memory_order_acquire);
    }

private:
    std::array<Edit, kCapacity> edits{};
    std::atomic<std::size_t> written{0};
    std::atomic<std::size_t> read{0};
};

} // namespace ferrovane::clap
