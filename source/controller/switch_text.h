// The texts of the HQ and BW switches: "on" from 0.5 up, "off" below, and
// back from exactly those two texts.
#pragma once

#include "pluginterfaces/vst/vsttypes.h"

namespace Steinberg
{
namespace Vst
{

void switchToString(ParamValue normValue, String128 string);
// Case-sensitive and whole-text: "on" gives 1, "off" gives 0; any other
// text is rejected and leaves normValue as it was.
bool switchFromString(const TChar* string, ParamValue& normValue);

} // namespace Vst
} // namespace Steinberg
