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
    return PFactoryInfo(FERROVANE_VENDOR, FERROVANE_VENDOR_URL, FERROVANE_VENDOR_EMAIL,
                        kDefaultFactoryFlags);
}

PClassInfo2 makeComponentClassInfo()
{
    return PClassInfo2(QTZ_EffectUID, PClassInfo::kManyInstances, kVstAudioEffectClass,
                       FERROVANE_PLUGIN_NAME, kDistributable, PlugType::kFx, "", kModuleVersion,
                       kVstVersionString);
}

PClassInfo2 makeControllerClassInfo()
{
    return PClassInfo2(QTZ_ControllerUID, PClassInfo::kManyInstances, kVstComponentControllerClass,
                       FERROVANE_PLUGIN_NAME "Controller", 0, "", "", kModuleVersion,
                       kVstVersionString);
}

} // namespace ferrovane
