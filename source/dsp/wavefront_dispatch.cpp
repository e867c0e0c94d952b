#include "dsp/wavefront_dispatch.h"

#include <atomic>

namespace ferrovane
{

namespace
{

// The baseline, constant-initialised, until the module's initialisation
// chooses the widest set. It changes only while no block is processed, so
// relaxed order is enough.
std::atomic<InstructionSet> active{InstructionSet::Sse2};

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

InstructionSet activeInstructionSet()
{
    return active.load(std::memory_order_relaxed);
}

bool useInstructionSet(InstructionSet set)
{
    if (!instructionSetAvailable(set))
        return false;
    active.store(set, std::memory_order_relaxed);
    return true;
}

namespace
{
const bool chosenWhenLoaded = useInstructionSet(widestInstructionSet());
} // namespace

void runWavefront(WavefrontBlock& block)
{
    builtWavefront(activeInstructionSet())(block);
}

} // namespace ferrovane
