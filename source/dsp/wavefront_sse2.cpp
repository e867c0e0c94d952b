/*
 * Runs the wavefront template at width 2 on one block.
 */
#include "dsp/wavefront_implementation.h"
#include "dsp/wavefront_dispatch.h"

namespace ferrovane
{

void wavefrontSse2(WavefrontBlock& block)
{
    wavefrontOfWidth<2>(block);
}

} // namespace ferrovane
