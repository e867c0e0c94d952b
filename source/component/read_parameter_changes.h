// Hands a block's parameter changes to the engine. Each value takes the last
// point of its queue, from the first sample of the block on. Unknown IDs,
// empty queues and points the host cannot deliver leave the values as they
// are; the engine judges the value itself.
#pragma once

#include "dsp/clipper_engine.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"

namespace ferrovane
{

// Only values that a queue changes are stored, so that values written by
// another thread meanwhile are not overwritten with stale ones.
void readParameterChanges(const Steinberg::Vst::ProcessData& data, ClipperEngine& engine);

} // namespace ferrovane
