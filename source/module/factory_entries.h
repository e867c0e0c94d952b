// What the module's factory tells a host: the factory information and the
// two class entries, in class-index order. The factory registers exactly
// these, and moduleinfo.json is generated from them, so the two agree.
#pragma once

#include "module/module_identity.h"
#include "pluginterfaces/base/ipluginbase.h"

namespace ferrovane
{

// The bundle's name without ".vst3", and the module's version.
inline constexpr const char* kModuleName = FERROVANE_MODULE_NAME;
inline constexpr const char* kModuleVersion = FERROVANE_MODULE_VERSION;

Steinberg::PFactoryInfo makeFactoryInfo();
Steinberg::PClassInfo2 makeComponentClassInfo();
Steinberg::PClassInfo2 makeControllerClassInfo();

} // namespace ferrovane
