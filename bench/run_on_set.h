// One run of a measurement built once per instruction set, each build in a
// function compiled for its set: false where the machine lacks that set.
#pragma once

#include "dsp/instruction_set.h"

namespace ferrovane::bench
{

template <typename... Args>
bool runOnSet(InstructionSet set, void (*sse2)(Args...), void (*avx2)(Args...),
              void (*avx512)(Args...), Args... args)
{
    if (!instructionSetAvailable(set))
        return false;
    switch (set)
    {
    case InstructionSet::Sse2:
        sse2(args...);
        return true;
    case InstructionSet::Avx2:
        avx2(args...);
        return true;
    case InstructionSet::Avx512:
        avx512(args...);
        return true;
    }
    return false;
}

} // namespace ferrovane::bench
