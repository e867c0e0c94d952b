// The class IDs of the plug-in's two classes, written as the four 32-bit
// words of the FUID text form; FUID stores them in the platform's byte order.
// Used by the component (it names the controller class), the factory and the
// host-level session test.
#pragma once

#include "base/fuid.h"

namespace ferrovane
{

inline const Steinberg::FUID QTZ_EffectUID(0xA3247FF5, 0x07744575, 0x84906710, 0x687690D6);
inline const Steinberg::FUID QTZ_ControllerUID(0x813147F2, 0x9F3948F9, 0xBE959394, 0xE33A537E);

} // namespace ferrovane
