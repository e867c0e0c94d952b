// The LV2 plug-in: the clipper's kernel behind the LV2 port interface, for
// the mono and the stereo variant. Each run reads the control ports once, at
// its start, as each VST 3 block takes its parameter changes, so the same
// settings and the same block boundaries give the VST 3 plug-in's bits.
#pragma once

#include <lv2/core/lv2.h>

namespace ferrovane::lv2
{

// The descriptor of the variant at `index` (mono, stereo), or null past them.
const LV2_Descriptor* pluginDescriptor(uint32_t index);

} // namespace ferrovane::lv2
