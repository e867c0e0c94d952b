// The vector instruction sets that the HQ routes have a kernel for. The widest
// one that both the build and the processor offer is chosen when the module
// loads; tests and benchmarks may choose another one.
#pragma once

namespace ferrovane
{

enum class InstructionSet
{
    Sse2,  // two doubles a vector: every x86-64 processor
    Avx2,  // four
    Avx512 // eight
};

inline constexpr InstructionSet kInstructionSets[] = {InstructionSet::Sse2, InstructionSet::Avx2,
                                                      InstructionSet::Avx512};

// "SSE2", "AVX2" or "AVX-512".
const char* instructionSetName(InstructionSet set);

// Built into this module and offered by this processor.
bool instructionSetAvailable(InstructionSet set);

// The widest available set: the one the module chooses when it loads.
InstructionSet widestInstructionSet();

// The set whose kernel the HQ routes use: the widest available one from when
// the module loads. Kept beside the kernels it picks, in wavefront_dispatch.cpp.
InstructionSet activeInstructionSet();

// The HQ routes use the given set from their next block on. False, changing
// nothing, when it is not available. Not for use while blocks are processed.
bool useInstructionSet(InstructionSet set);

} // namespace ferrovane
