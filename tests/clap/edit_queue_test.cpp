// The editor's edit queue when the host plays it late or never: what comes
// out is what a host may be sent (every gesture's begin closed by its end,
// no end without a begin) and ends on the editor's last value of every
// parameter, whatever the order of edits and drains, and with the writer
// and the reader on two threads.
#include "clap/edit_queue.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <optional>
#include <random>
#include <thread>

namespace ferrovane::clap
{
namespace
{

constexpr std::size_t kIds = EditQueue::kIds;

// The host's side: checks each edit against the gestures it has been sent.
struct HostModel
{
    void take(const Edit& edit)
    {
        ASSERT_LT(edit.id, kIds);
        switch (edit.kind)
        {
        case Edit::Kind::Begin:
            EXPECT_FALSE(open[edit.id]) << "a second begin of " << edit.id;
            open[edit.id] = true;
            ++begins;
            break;
        case Edit::Kind::End:
            EXPECT_TRUE(open[edit.id]) << "an end without a begin of " << edit.id;
            open[edit.id] = false;
            break;
        case Edit::Kind::Value:
            values[edit.id] = edit.normalized;
            break;
        }
    }

    // Takes at most `count` edits.
    void drain(EditQueue& queue, std::size_t count = SIZE_MAX)
    {
        Edit edit;
        for (std::size_t i = 0; i < count && queue.peek(edit); ++i)
        {
            take(edit);
            queue.pop();
        }
    }

    bool anyOpen() const
    {
        for (bool gesture : open)
            if (gesture)
                return true;
        return false;
    }

    std::array<bool, kIds> open{};
    std::array<std::optional<double>, kIds> values{};
    int begins = 0;
};

// The editor's side: gestures of begin, values and end, as the controls
// make them, on random parameters.
struct EditorModel
{
    explicit EditorModel(unsigned seed)
        : random(seed)
    {
    }

    Edit next()
    {
        const auto id = static_cast<std::uint32_t>(random() % kIds);
        const unsigned roll = random() % 10;
        if (!inGesture[id] && roll < 3)
        {
            inGesture[id] = true;
            return {Edit::Kind::Begin, id, 0.0};
        }
        if (inGesture[id] && roll < 2)
        {
            inGesture[id] = false;
            return {Edit::Kind::End, id, 0.0};
        }
        const double value = static_cast<double>(random() % 1000) / 999.0;
        last[id] = value;
        return {Edit::Kind::Value, id, value};
    }

    void endAll(EditQueue& queue)
    {
        for (std::uint32_t id = 0; id < kIds; ++id)
            if (inGesture[id])
            {
                inGesture[id] = false;
                queue.push({Edit::Kind::End, id, 0.0});
            }
    }

    std::mt19937 random;
    std::array<bool, kIds> inGesture{};
    std::array<std::optional<double>, kIds> last{};
};

TEST(EditQueue, AGestureLongerThanTheQueueKeepsItsEndAndLastValue)
{
    EditQueue queue;
    queue.push({Edit::Kind::Begin, 0, 0.0});
    for (int i = 0; i < 3 * static_cast<int>(EditQueue::kCapacity); ++i)
        queue.push({Edit::Kind::Value, 0, i / 1000.0});
    EXPECT_TRUE(queue.pending(0));
    queue.push({Edit::Kind::End, 0, 0.0});

    std::vector<Edit> out;
    Edit edit;
    while (queue.peek(edit))
    {
        out.push_back(edit);
        queue.pop();
    }
    ASSERT_EQ(out.size(), EditQueue::kCapacity);
    EXPECT_EQ(out.front().kind, Edit::Kind::Begin);
    EXPECT_EQ(out.back().kind, Edit::Kind::End);
    EXPECT_EQ(out[out.size() - 2].kind, Edit::Kind::Value);
    EXPECT_EQ(out[out.size() - 2].normalized, (3 * EditQueue::kCapacity - 1) / 1000.0);
    EXPECT_FALSE(queue.pending(0));
    EXPECT_FALSE(queue.holding());
}

TEST(EditQueue, GesturesThatFindNoRoomAreNotSentAtAllAndTheirValuesFollow)
{
    EditQueue queue;
    HostModel host;
    // More short gestures on two parameters than the ring holds, never read.
    std::array<std::optional<double>, kIds> last{};
    for (int i = 0; i < static_cast<int>(EditQueue::kCapacity); ++i)
    {
        const std::uint32_t id = i % 2 == 0 ? 0 : 3;
        last[id] = i / 1000.0;
        queue.push({Edit::Kind::Begin, id, 0.0});
        queue.push({Edit::Kind::Value, id, *last[id]});
        queue.push({Edit::Kind::End, id, 0.0});
    }
    EXPECT_TRUE(queue.holding());
    host.drain(queue);
    EXPECT_FALSE(host.anyOpen());
    EXPECT_LT(host.begins, static_cast<int>(EditQueue::kCapacity));
    // The held values go in once the reader has made room.
    EXPECT_TRUE(queue.retry());
    host.drain(queue);
    EXPECT_FALSE(queue.holding());
    EXPECT_EQ(host.values, last);
    EXPECT_FALSE(queue.pending(0) || queue.pending(3));
}

TEST(EditQueue, AnyOrderOfEditsAndLateDrainsGivesPairedGesturesAndLastValues)
{
    for (unsigned seed = 1; seed <= 40; ++seed)
    {
        SCOPED_TRACE(seed);
        EditQueue queue;
        HostModel host;
        EditorModel editor(seed);
        std::mt19937 random(seed * 7919);
        for (int step = 0; step < 4000; ++step)
        {
            queue.push(editor.next());
            // Mostly a host that falls behind: now and then it reads a few.
            if (random() % 97 == 0)
                host.drain(queue, random() % 64);
            if (random() % 53 == 0)
                queue.retry();
        }
        editor.endAll(queue);
        host.drain(queue);
        queue.retry();
        host.drain(queue);
        EXPECT_FALSE(host.anyOpen());
        EXPECT_FALSE(queue.holding());
        EXPECT_EQ(host.values, editor.last);
    }
}

TEST(EditQueue, AWriterAndAReaderOnTwoThreads)
{
    EditQueue queue;
    HostModel host;
    EditorModel editor(5);
    std::atomic<bool> writing{true};
    std::thread reader(
        [&]
        {
            while (writing.load(std::memory_order_acquire))
                host.drain(queue, 16);
        });
    for (int step = 0; step < 200000; ++step)
    {
        queue.push(editor.next());
        if (step % 1000 == 0)
            queue.retry();
    }
    editor.endAll(queue);
    writing.store(false, std::memory_order_release);
    reader.join();
    host.drain(queue);
    queue.retry();
    host.drain(queue);
    EXPECT_FALSE(host.anyOpen());
    EXPECT_EQ(host.values, editor.last);
}

} // namespace
} // namespace ferrovane::clap
