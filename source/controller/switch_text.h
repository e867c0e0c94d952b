// The texts of the HQ and BW switches, used by SwitchParameter:
// "on" from 0.5 up, "off" below, and back from exactly those two texts.
#pragma once

#include "pluginterfaces/vst/vsttypes.h"

namespace ferrovane
{

void switchToString(Steinberg::Vst::ParamValue normValue, Steinberg::Vst::String128 string);
// Case-sensitive and whole-text: "on" gives 1, "off" gives 0; any other
// text is rejected and leaves normValue as it was.
bool switchFromString(const Steinberg::Vst::TChar* string, Steinberg::Vst::ParamValue& normValue);

} // namespace ferrovane
