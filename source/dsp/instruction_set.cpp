#include "dsp/instruction_set.h"

#include "dsp/wavefront_kernels.h"

#include <atomic>

namespace ferrovane
{

namespace
{

using Kernel = void (*)(WavefrontBlock&);

Kernel kernelFor(InstructionSet set)
{
    switch (set)
    {
    case InstructionSet::Sse2:
        return runWavefrontSse2;
    case InstructionSet::Avx2:
#if FERROVANE_HAVE_AVX2
        return runWavefrontAvx2;
#else
        return nullptr;
#endif
    case InstructionSet::Avx512:
#if FERROVANE_HAVE_AVX512
        return runWavefrontAvx512;
#else
        return nullptr;
#endif
    }
    return nullptr;
}

bool processorOffers(InstructionSet set)
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_cpu_init();
    switch (set)
    {
    case InstructionSet::Sse2:
        return __builtin_cpu_supports("sse2");
    case InstructionSet::Avx2:
        return __builtin_cpu_supports("avx2");
    case InstructionSet::Avx512:
        return __builtin_cpu_supports("avx512f");
    }
    return false;
#else
    // Elsewhere the baseline kernel is plain vector code for any target.
    return set == InstructionSet::Sse2;
#endif
}

InstructionSet widestAvailable()
{
    InstructionSet widest = InstructionSet::Sse2;
    for (InstructionSet set : kInstructionSets)
        if (instructionSetAvailable(set))
            widest = set;
    return widest;
}

// The baseline until the module's initialisation chooses the widest set.
std::atomic<InstructionSet> active{InstructionSet::Sse2};
std::atomic<Kernel> activeKernel{runWavefrontSse2};

} // namespace

const char* instructionSetName(InstructionSet set)
{
    switch (set)
    {
    case InstructionSet::Sse2:
        return "SSE2";
    case InstructionSet::Avx2:
        return "AVX2";
    case InstructionSet::Avx512:
        return "AVX-512";
    }
    return "?";
}

bool instructionSetAvailable(InstructionSet set)
{
    return kernelFor(set) != nullptr && processorOffers(set);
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
    activeKernel.store(kernelFor(set), std::memory_order_relaxed);
    return true;
}

namespace
{
const bool chosenWhenLoaded = useInstructionSet(widestAvailable());
} // namespace

void runWavefront(WavefrontBlock& block)
{
    activeKernel.load(std::memory_order_relaxed)(block);
}

} // namespace ferrovane
