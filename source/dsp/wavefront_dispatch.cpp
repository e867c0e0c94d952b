#include "dsp/wavefront_dispatch.h"

#include <atomic>

namespace ferrovane
{

namespace
{

// The baseline, constant-initialised, until the module's initialisation
// chooses the widest set. Set and kernel change together only while no block
// is processed, so relaxed order is enough.
std::atomic<InstructionSet> dispatched{InstructionSet::Sse2};
std::atomic<WavefrontKernel> dispatchedKernel{wavefrontSse2};

} // namespace

WavefrontKernel builtWavefront(InstructionSet set)
{
    switch (set)
    {
    case InstructionSet::Sse2:
        return wavefrontSse2;
    case InstructionSet::Avx2:
#if FERROVANE_HAVE_AVX2
        return wavefrontAvx2;
#else
        return nullptr;
#endif
    case InstructionSet::Avx512:
#if FERROVANE_HAVE_AVX512
        return wavefrontAvx512;
#else
        return nullptr;
#endif
    }
    return nullptr;
}

InstructionSet dispatchedSet()
{
    return dispatched.load(std::memory_order_relaxed);
}

void dispatchWavefront(InstructionSet set)
{
    dispatched.store(set, std::memory_order_relaxed);
    dispatchedKernel.store(builtWavefront(set), std::memory_order_relaxed);
}

namespace
{
const bool chosenWhenLoaded = (dispatchWavefront(widestInstructionSet()), true);
} // namespace

void runWavefront(WavefrontBlock& block)
{
    dispatchedKernel.load(std::memory_order_relaxed)(block);
}

} // namespace ferrovane
