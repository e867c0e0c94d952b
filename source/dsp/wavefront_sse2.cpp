#include "dsp/wavefront_kernel.h"
#include "dsp/wavefront_kernels.h"

namespace ferrovane
{

void runWavefrontSse2(WavefrontBlock& block)
{
    runWavefront<2>(block);
}

} // namespace ferrovane
