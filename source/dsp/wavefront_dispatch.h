// The HQ wavefront kernel compiled for each instruction set (one source file
// each, built for its own target), and the one the module uses.
#pragma once

#include "dsp/wavefront_block.h"

namespace ferrovane
{

void runWavefrontSse2(WavefrontBlock& block);
#if FERROVANE_HAVE_AVX2
void runWavefrontAvx2(WavefrontBlock& block);
#endif
#if FERROVANE_HAVE_AVX512
void runWavefrontAvx512(WavefrontBlock& block);
#endif

// With the active instruction set's kernel.
void runWavefront(WavefrontBlock& block);

} // namespace ferrovane
