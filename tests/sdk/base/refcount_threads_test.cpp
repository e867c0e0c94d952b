// Reference counts stay exact when two threads add and release at once, and
// the object is deleted exactly once, by whichever thread releases last.
#include "base/fobject.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace Steinberg;

namespace
{

class Counted : public FObject
{
public:
    explicit Counted(std::atomic<int>* deletions)
        : deletions(deletions)
    {
    }
    ~Counted() override { deletions->fetch_add(1); }

private:
    std::atomic<int>* deletions;
};

TEST(FObjectThreads, TwoThreadsKeepTheCountExact)
{
    constexpr int kRounds = 200000;
    std::atomic<int> deletions{0};
    auto* object = new Counted(&deletions);

    auto work = [object]
    {
        for (int i = 0; i < kRounds; ++i)
        {
            object->addRef();
            object->addRef();
            object->release();
            object->release();
        }
    };
    std::thread a(work);
    std::thread b(work);
    a.join();
    b.join();
    EXPECT_EQ(1u, object->getRefCount());
    EXPECT_EQ(0, deletions.load());
    object->release();
    EXPECT_EQ(1, deletions.load());
}

TEST(FObjectThreads, TheLastOfTwoConcurrentReleasesDeletesOnce)
{
    for (int round = 0; round < 2000; ++round)
    {
        std::atomic<int> deletions{0};
        auto* object = new Counted(&deletions);
        object->addRef();
        std::atomic<bool> go{false};
        auto drop = [&]
        {
            while (!go.load())
            {
            }
            object->release();
        };
        std::thread a(drop);
        std::thread b(drop);
        go.store(true);
        a.join();
        b.join();
        ASSERT_EQ(1, deletions.load());
    }
}

} // namespace
