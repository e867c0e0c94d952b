// The entry point of the LV2 bundle's DSP library: the mono and the stereo
// plug-in. The library holds no GUI code, so headless hosts load no GUI
// library with it.
#include "lv2/lv2_plugin.h"

extern "C"
{

    LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor(uint32_t index)
    {
        return ferrovane::lv2::pluginDescriptor(index);
    }

} // extern "C"
