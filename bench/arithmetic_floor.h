// What the machine allows the HQ wavefront: its arithmetic alone, each
// section's nine operations a step on as many vectors as the kernel fills for
// the layout on the instruction set, every vector taking the one before it as
// the kernel's do, and nothing else: no shuffle into the first vector, no
// curve, no edges, no input or output. Its time bounds the kernel's from
// below, by whichever binds on this processor: the recursion's six dependent
// operations a step, or the throughput of its arithmetic.
#pragma once

#include "dsp/instruction_set.h"

namespace ferrovane::bench
{

// The steps of frames host samples. False when the set is not available.
bool runArithmeticFloor(InstructionSet set, int channels, int frames);

} // namespace ferrovane::bench
