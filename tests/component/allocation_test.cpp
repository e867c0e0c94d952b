// Heap use of the component: process allocates and frees nothing on any
// route, and allocations that fail make construction, set-up and
// initialization fail cleanly, leaving a working component.
//
// This executable replaces the global allocation functions to count the
// calls made on the testing thread and to make large requests fail.
#include "effect_host.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <limits>
#include <new>

namespace
{

thread_local bool tCounting = false;
thread_local long tCalls = 0;
std::atomic<std::size_t> gFailAbove{std::numeric_limits<std::size_t>::max()};

void note()
{
    if (tCounting)
        ++tCalls;
}

// Kept out of line so that the compiler does not pair a new expression with
// the free below and warn about a mismatch.
[[gnu::noinline]] void* allocate(std::size_t size)
{
    note();
    if (size > gFailAbove.load())
        return nullptr;
    return std::malloc(size == 0 ? 1 : size);
}

[[gnu::noinline]] void release(void* p)
{
    note();
    std::free(p);
}

} // namespace

void* operator new(std::size_t size)
{
    if (void* p = allocate(size))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size)
{
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return allocate(size);
}
void operator delete(void* p) noexcept
{
    release(p);
}
void operator delete[](void* p) noexcept
{
    release(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    release(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    release(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept
{
    release(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    release(p);
}

// The C allocation functions too, through glibc's own entry points; the
// sanitizers bring replacements of their own, so those builds count the C++
// functions only.
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
constexpr bool kCountsCFunctions = true;
extern "C"
{
    void* __libc_malloc(std::size_t);
    void* __libc_calloc(std::size_t, std::size_t);
    void* __libc_realloc(void*, std::size_t);
    void* __libc_memalign(std::size_t, std::size_t);
    void __libc_free(void*);

    void* malloc(std::size_t size)
    {
        note();
        return __libc_malloc(size);
    }
    void* calloc(std::size_t count, std::size_t size)
    {
        note();
        return __libc_calloc(count, size);
    }
    void* realloc(void* p, std::size_t size)
    {
        note();
        return __libc_realloc(p, size);
    }
    void* memalign(std::size_t alignment, std::size_t size)
    {
        note();
        return __libc_memalign(alignment, size);
    }
    void* aligned_alloc(std::size_t alignment, std::size_t size)
    {
        note();
        return __libc_memalign(alignment, size);
    }
    int posix_memalign(void** out, std::size_t alignment, std::size_t size)
    {
        note();
        void* p = __libc_memalign(alignment, size);
        if (p == nullptr)
            return ENOMEM;
        *out = p;
        return 0;
    }
    void free(void* p)
    {
        if (p != nullptr)
            note();
        __libc_free(p);
    }
}
#else
constexpr bool kCountsCFunctions = false;
#endif

namespace effecttest
{
namespace
{

using Hosting::BufferLayout;
using Hosting::ProcessBuffers;

// Heap calls made by the testing thread while f runs.
template <class F>
long heapCallsDuring(F f)
{
    tCalls = 0;
    tCounting = true;
    f();
    tCounting = false;
    return tCalls;
}

// Limits allocations to `bytes` each for the life of the object.
struct AllocationLimit
{
    explicit AllocationLimit(std::size_t bytes) { gFailAbove = bytes; }
    ~AllocationLimit() { gFailAbove = std::numeric_limits<std::size_t>::max(); }
};

// Where the check below keeps its pointers: a compiler may drop an allocation
// whose pointer goes nowhere, and clang does.
std::atomic<void*> gSeen{nullptr};

TEST(AllocationTest, CountingSeesAllocations)
{
    EXPECT_GE(heapCallsDuring(
                  []
                  {
                      int* p = new int(1);
                      gSeen = p;
                      delete p;
                  }),
              2);
    if (kCountsCFunctions)
    {
        EXPECT_GE(heapCallsDuring(
                      []
                      {
                          void* p = std::malloc(16);
                          gSeen = p;
                          std::free(p);
                      }),
                  2);
    }
}

TEST(AllocationTest, ProcessNeverTouchesTheHeap)
{
    constexpr int32 kAnnounced = 256;
    for (BufferLayout layout : {BufferLayout::kSeparate, BufferLayout::kInPlace})
    {
        EffectHost effect(kAnnounced);
        ProcessBuffers buffers(2, 3 * kAnnounced, layout);
        fillInputs(buffers, 3 * kAnnounced, 3);
        ProcessData& data = buffers.data();
        data.inputParameterChanges = &effect.changes;

        struct Route
        {
            double hq, bw, bypass;
            uint64 silence;
            int32 numInputs;
        };
        const Route routes[] = {
            {0, 0, 0, 0, 1}, {0, 1, 0, 0, 1}, {1, 0, 0, 0, 1}, {1, 1, 0, 0, 1},
            {1, 1, 1, 0, 1}, {1, 1, 0, 1, 1}, {1, 1, 0, 0, 0},
        };
        for (const Route& route : routes)
        {
            for (int32 length : {0, 1, kAnnounced, 3 * kAnnounced})
            {
                effect.changes.clear();
                effect.changes.addChange(kDriveId, 0, 0.3);
                effect.changes.addChange(kDriveId, 5, 0.7);
                effect.changes.addChange(kHQId, 0, route.hq);
                effect.changes.addChange(kBWId, 0, route.bw);
                effect.changes.addChange(kBypassId, 0, route.bypass);
                effect.changes.addChange(1, 0, 1.0);
                data.inputs[0].silenceFlags = route.silence;
                data.numInputs = route.numInputs;
                data.numSamples = length;
                tresult result = kInternalError;
                EXPECT_EQ(heapCallsDuring([&] { result = effect.processor->process(data); }), 0)
                    << "hq " << route.hq << " bw " << route.bw << " bypass " << route.bypass
                    << " silence " << route.silence << " inputs " << route.numInputs << " length "
                    << length;
                EXPECT_EQ(result, kResultOk);
            }
        }
        data.inputParameterChanges = nullptr;
    }
}

TEST(AllocationTest, InitializeFailsCleanlyWhenBusesCannotBeMade)
{
    IPtr<FUnknown> object = owned(QTZ_Effect::createInstance(nullptr));
    FUnknownPtr<IComponent> component(object);
    IPtr<Hosting::HostApplication> host = owned(new Hosting::HostApplication);
    {
        AllocationLimit limit(64);
        EXPECT_EQ(component->initialize(host->unknownCast()), kOutOfMemory);
    }
    EXPECT_EQ(host->getRefCount(), 1u);
    EXPECT_EQ(component->getBusCount(kAudio, kInput), 0);
    EXPECT_EQ(component->initialize(host->unknownCast()), kResultOk);
    EXPECT_EQ(component->getBusCount(kAudio, kInput), 1);
    component->terminate();
}

} // namespace
} // namespace effecttest
