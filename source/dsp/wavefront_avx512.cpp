#include "dsp/wavefront_implementation.h"
#include "dsp/wavefront_dispatch.h"

namespace ferrovane
{

void wavefrontAvx512(WavefrontBlock& block)
{
    wavefrontOfWidth<8>(block);
}

} // namespace ferrovane
