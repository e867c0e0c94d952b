#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>

namespace ferrovane::host
{

// Items passed in order from the threads that give them to the thread that
// takes them. It holds no bound of its own: two threads keep memory bounded
// by passing a fixed set of items back and forth through a pair of these.
template <typename T>
class HandOff
{
public:
    void give(std::unique_ptr<T> item)
    {
        {
            const std::lock_guard lock(mutex);
            items.push_back(std::move(item));
        }
        ready.notify_one();
    }

    // Waits for the next item; null once closed and empty.
    std::unique_ptr<T> take()
    {
        std::unique_lock lock(mutex);
        ready.wait(lock, [this] { return !items.empty() || closed; });
        if (items.empty())
            return nullptr;
        std::unique_ptr<T> item = std::move(items.front());
        items.pop_front();
        return item;
    }

    // What was given before still comes out; then take() gives null.
    void close()
    {
        {
            const std::lock_guard lock(mutex);
            closed = true;
        }
        ready.notify_all();
    }

private:
    std::mutex mutex;
    std::condition_variable ready;
    std::deque<std::unique_ptr<T>> items;
    bool closed{false};
};

} // namespace ferrovane::host
