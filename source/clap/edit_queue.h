// EditQueue: the editor's edits on their way from the main thread to the
// thread that plays them (process, or flush). One writer and one reader,
// a fixed ring: pushing and popping never allocate, lock or wait.
//
// A full ring loses no gesture end and sends no unmatched one: the host
// must see every begin closed by its end. Each gesture whose begin is in
// the ring keeps two slots free for its last value and its end; a begin
// that finds no room for itself and those two is not sent, nor is its end.
// A value that finds no room is held, the latest per parameter, and goes
// into the ring ahead of any later edit of its parameter once there is
// room, so the engine and the host always end on the editor's last value.
#pragma once

#include "parameter_ids.h"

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
    // Parameter ids run from 0 to the highest one.
    static constexpr std::size_t kIds = Steinberg::Vst::kBWId + 1;

    // The writer's end. True when the ring got something to play.
    bool push(const Edit& edit)
    {
        const bool sent = place(edit);
        markHolding();
        return sent;
    }

    // The writer's end: held values into the ring where there is room now.
    // True when one went in.
    bool retry()
    {
        const bool sent = sendAllHeld();
        markHolding();
        return sent;
    }

    // The writer's end: whether a value of parameter id is held or in the
    // ring, not yet played.
    bool pending(std::uint32_t id) const
    {
        return id < kIds && (writer[id].holding || queued[id].load(std::memory_order_acquire) != 0);
    }

    // The reader's end: the oldest edit, left in the ring; false when empty.
    bool peek(Edit& edit) const
    {
        const std::size_t head = read.load(std::memory_order_relaxed);
        if (head == written.load(std::memory_order_acquire))
            return false;
        edit = edits[head % kCapacity];
        return true;
    }

    // The reader's end: the edit peek gave, done with.
    void pop()
    {
        const std::size_t head = read.load(std::memory_order_relaxed);
        if (head == written.load(std::memory_order_acquire))
            return;
        const Edit& edit = edits[head % kCapacity];
        if (edit.kind == Edit::Kind::Value)
            queued[edit.id].fetch_sub(1, std::memory_order_release);
        read.store(head + 1, std::memory_order_release);
    }

    // The reader's end: whether the writer holds values that wait for room.
    bool holding() const { return holds.load(std::memory_order_acquire); }

private:
    enum class Gesture : std::uint8_t
    {
        None,
        // Its begin is in the ring; its end will be.
        Announced,
        // Its begin found no room: neither it nor its end goes to the host.
        Unannounced,
    };

    // Main thread only.
    struct Writer
    {
        Gesture gesture = Gesture::None;
        bool holding = false;
        double held = 0.0;
    };

    bool place(const Edit& edit)
    {
        if (edit.id >= kIds)
            return false;
        bool sent = sendAllHeld();
        Writer& state = writer[edit.id];
        switch (edit.kind)
        {
        case Edit::Kind::Begin:
            if (state.gesture != Gesture::None)
                return sent;
            if (!state.holding && free() >= 2 * announced + 3)
            {
                publish(edit);
                state.gesture = Gesture::Announced;
                ++announced;
                return true;
            }
            state.gesture = Gesture::Unannounced;
            return sent;
        case Edit::Kind::Value:
            state.holding = true;
            state.held = edit.normalized;
            return sendHeld(edit.id, false) || sent;
        case Edit::Kind::End:
            if (state.gesture == Gesture::Announced)
            {
                // The two slots this gesture kept free.
                sendHeld(edit.id, true);
                publish(edit);
                --announced;
                sent = true;
            }
            state.gesture = Gesture::None;
            return sent;
        }
        return sent;
    }

    bool sendAllHeld()
    {
        bool sent = false;
        for (std::uint32_t id = 0; id < kIds; ++id)
            sent |= sendHeld(id, false);
        return sent;
    }

    void markHolding()
    {
        bool any = false;
        for (const Writer& state : writer)
            any |= state.holding;
        holds.store(any, std::memory_order_release);
    }

    std::size_t free() const
    {
        return kCapacity -
               (written.load(std::memory_order_relaxed) - read.load(std::memory_order_acquire));
    }

    // The held value of id into the ring, outside the reserved slots unless
    // `reserved`, which only the end of id's announced gesture may use.
    bool sendHeld(std::uint32_t id, bool reserved)
    {
        Writer& state = writer[id];
        if (!state.holding || (!reserved && free() < 2 * announced + 1))
            return false;
        publish({Edit::Kind::Value, id, state.held});
        state.holding = false;
        return true;
    }

    void publish(const Edit& edit)
    {
        const std::size_t tail = written.load(std::memory_order_relaxed);
        if (edit.kind == Edit::Kind::Value)
            queued[edit.id].fetch_add(1, std::memory_order_relaxed);
        edits[tail % kCapacity] = edit;
        written.store(tail + 1, std::memory_order_release);
    }

    std::array<Edit, kCapacity> edits{};
    std::atomic<std::size_t> written{0};
    std::atomic<std::size_t> read{0};
    // Values of each id in the ring.
    std::array<std::atomic<std::uint32_t>, kIds> queued{};
    std::atomic<bool> holds{false};
    std::array<Writer, kIds> writer{};
    std::size_t announced = 0;
};

} // namespace ferrovane::clap
