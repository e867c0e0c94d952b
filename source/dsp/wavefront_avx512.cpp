#include "dsp/wavefront_kernel.h"
#include "dsp/wavefront_kernels.h"

namespace ferrovane
{

void runWavefrontAvx512(WavefrontBlock& block)
{
    runWavefront<8>(block);
}

} // namespace ferrovane
