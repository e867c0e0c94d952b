/*
 * Runs chains in which each operation needs the result of the one before, so that the time per
 * link shows latency and not throughput. runChain sends the cycle chain to general registers and
 * the others to a vector loop built for each instruction set. The caller does the timing and hands
 * the times per link to latenciesFrom, which derives the hand-off cost.
 */
#include "machine_latency.h"
#include "run_on_set.h"

#include <benchmark/benchmark.h>

namespace ferrovane::bench
{
namespace
{

template <int kWidth>
struct Vector;
template <>
struct Vector<2>
{
    typedef double Type __attribute__((vector_size(16)));
};
template <>
struct Vector<4>
{
    typedef double Type __attribute__((vector_size(32)));
};
template <>
struct Vector<8>
{
    typedef double Type __attribute__((vector_size(64)));
};

constexpr int kUnroll = 64;

// The operands stay 1 and 1e-300, so every sum and product is the normal 1:
// no subnormal, no overflow. The compiler may not fold the additions without
// fast-math, and the opaque factor keeps it from folding the multiplications.
template <int kWidth>
[[gnu::always_inline]] inline void vectorChain(Chain chain, long links)
{
    using V = typename Vector<kWidth>::Type;
    V x, tiny, one;
    for (int i = 0; i < kWidth; ++i)
    {
        x[i] = 1.0;
        tiny[i] = 1e-300;
        one[i] = 1.0;
    }
    asm("" : "+x"(tiny), "+x"(one));
    // A remainder below 64 is dropped, so a caller that divides by links should pass a multiple of
    // 64.
    const long rounds = links / kUnroll;
    for (long r = 0; r < rounds; ++r)
    {
#pragma GCC unroll 64
        for (int i = 0; i < kUnroll; ++i)
        {
            if (chain == Chain::Add)
                x = x + tiny;
            else if (chain == Chain::Multiply)
                x = x * one;
            else
                x = (x + tiny) * one;
        }
    }
    benchmark::DoNotOptimize(x);
}

void integerChain(long links)
{
    unsigned long x = 0;
    const long rounds = links / 16;
    // The assembly keeps the sixteen additions from being merged into one.
    for (long r = 0; r < rounds; ++r)
        asm volatile("add $1, %0\n\tadd $1, %0\n\tadd $1, %0\n\tadd $1, %0\n\t"
                     "add $1, %0\n\tadd $1, %0\n\tadd $1, %0\n\tadd $1, %0\n\t"
                     "add $1, %0\n\tadd $1, %0\n\tadd $1, %0\n\tadd $1, %0\n\t"
                     "add $1, %0\n\tadd $1, %0\n\tadd $1, %0\n\tadd $1, %0"
                     : "+r"(x));
    benchmark::DoNotOptimize(x);
}

void chainSse2(Chain chain, long links)
{
    vectorChain<2>(chain, links);
}

__attribute__((target("avx2"))) void chainAvx2(Chain chain, long links)
{
    vectorChain<4>(chain, links);
}

__attribute__((target("avx512f"))) void chainAvx512(Chain chain, long links)
{
    vectorChain<8>(chain, links);
}

} // namespace

bool runChain(InstructionSet set, Chain chain, long links)
{
    // Handled before the vector path, whose last branch would run Cycle as an addition and a
    // multiplication.
    if (chain == Chain::Cycle && instructionSetAvailable(set))
    {
        integerChain(links);
        return true;
    }
    return runOnSet(set, chainSse2, chainAvx2, chainAvx512, chain, links);
}

Latencies latenciesFrom(double cycle, double add, double multiply, double addThenMultiply)
{
    // One link crosses between the units twice, hence the half: 4, 4 and 10 ns give (10 - 4 - 4) /
    // 2 = 1. Timing noise can make it slightly negative.
    return {cycle, add, multiply, (addThenMultiply - add - multiply) / 2};
}

} // namespace ferrovane::bench
