// What the module's factory tells a host: the factory information and the
// two class entries, in class-index order. The factory registers exactly
// these, and moduleinfo.json is generated from them, so the two agree.
#pragma once

#include "module/module_identity.h"
#include "pluginterfaces/base/ipluginbase.h"

namespace Steinberg::Vst
{

// The bundle's name without ".vst3", and the module's version.
inline constexpr const char8* kModuleName = FERROVANE_MODULE_NAME;
inline constexpr const char8* kModuleVersion = FERROVANE_MODULE_VERSION;

PFactoryInfo makeFactoryInfo();
PClassInfo2 makeComponentClassInfo();
PClassInfo2 makeControllerClassInfo();

} // namespace Steinberg::Vst
