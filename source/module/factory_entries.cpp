#include "module/factory_entries.h"

#include "class_ids.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"

namespace ferrovane
{

using namespace Steinberg;
using namespace Steinberg::Vst;

PFactoryInfo makeFactoryInfo()
{
    return PFactoryInfo("Vornhage", " ", " ", kDefaultFactoryFlags);
}

PClassInfo2 makeComponentClassInfo()
{
    return PClassInfo2(QTZ_EffectUID, PClassInfo::kManyInstances, kVstAudioEffectClass, "Ferrovane",
                       kDistributable, PlugType::kFx, "", kModuleVersion, kVstVersionString);
}

PClassInfo2 makeControllerClassInfo()
{
    return PClassInfo2(QTZ_ControllerUID, PClassInfo::kManyInstances, kVstComponentControllerClass,
                       "FerrovaneController", 0, "", "", kModuleVersion, kVstVersionString);
}

} // namespace ferrovane
