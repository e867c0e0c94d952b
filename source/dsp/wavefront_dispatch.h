// The HQ wavefront kernel compiled for each instruction set (one source file
// each, built for its own target), and the dispatch to the one of the active
// set (activeInstructionSet, useInstructionSet in instruction_set.h).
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

// The block through the active set's kernel.
void runWavefront(WavefrontBlock& block);

} // namespace ferrovane
