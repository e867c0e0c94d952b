#include "dsp/wavefront_kernel.h"
#include "dsp/wavefront_kernels.h"

namespace ferrovane
{

void runWavefrontAvx2(WavefrontBlock& block)
{
    runWavefront<4>(block);
}

} // namespace ferrovane
