#include "dsp/wavefront_implementation.h"
#include "dsp/wavefront_dispatch.h"

namespace ferrovane
{

void wavefrontAvx2(WavefrontBlock& block)
{
    wavefrontOfWidth<4>(block);
}

} // namespace ferrovane
