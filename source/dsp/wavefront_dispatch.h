// The HQ wavefront kernel compiled for each instruction set (one source file
// each, built for its own target), and the dispatch to the one the HQ routes
// use, chosen when the module loads.
#pragma once

#include "dsp/instruction_set.h"
#include "dsp/wavefront_block.h"

namespace ferrovane
{

void wavefrontSse2(WavefrontBlock& block);
#if FERROVANE_HAVE_AVX2
void wavefrontAvx2(WavefrontBlock& block);
#endif
#if FERROVANE_HAVE_AVX512
void wavefrontAvx512(WavefrontBlock& block);
#endif

using WavefrontKernel = void (*)(WavefrontBlock&);

// The kernel built for the set, or null when this build has none.
WavefrontKernel builtWavefront(InstructionSet set);

// The set whose kernel runWavefront calls; when the module loads, the widest
// available one.
InstructionSet dispatchedSet();

// runWavefront calls the set's kernel, which must be built, from now on.
void dispatchWavefront(InstructionSet set);

// The block through the dispatched set's kernel.
void runWavefront(WavefrontBlock& block);

} // namespace ferrovane
