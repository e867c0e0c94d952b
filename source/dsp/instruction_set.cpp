#include "dsp/instruction_set.h"

#include "dsp/wavefront_dispatch.h"

namespace ferrovane
{

namespace
{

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
    return builtWavefront(set) != nullptr && processorOffers(set);
}

InstructionSet widestInstructionSet()
{
    InstructionSet widest = InstructionSet::Sse2;
    for (InstructionSet set : kInstructionSets)
        if (instructionSetAvailable(set))
            widest = set;
    return widest;
}

} // namespace ferrovane
