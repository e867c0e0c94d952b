// GetPluginFactory and the controller's create callback.
#include "base/smartpointer.h"
#include "component/qtz_effect.h"
#include "controller/qtz_controller.h"
#include "module/factory_entries.h"
#include "vst/pluginfactory.h"

#include <new>
#include <optional>

namespace Steinberg::Vst
{

namespace
{

struct Entries
{
    PFactoryInfo factoryInfo;
    PClassInfo2 componentClass;
    PClassInfo2 controllerClass;
};

// Built on the first GetPluginFactory call and kept for the life of the
// module; every later factory registers these same entries. The host calls
// GetPluginFactory from one thread, so this needs no lock.
std::optional<Entries> entries;

// The component's own create function (QTZ_Effect::createInstance) is the
// component callback; this is the controller's.
FUnknown* createController(void*)
{
    try
    {
        return static_cast<IEditController*>(new QTZ_Controller);
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
}

IPluginFactory* createFactory()
{
    if (!entries)
        entries = Entries{ferrovane::makeFactoryInfo(), ferrovane::makeComponentClassInfo(),
                          ferrovane::makeControllerClassInfo()};
    // Held so that a failed registration releases it again.
    IPtr<CPluginFactory> factory = owned(new CPluginFactory(entries->factoryInfo));
    if (!factory->registerClass(&entries->componentClass, QTZ_Effect::createInstance) ||
        !factory->registerClass(&entries->controllerClass, createController))
        return nullptr;
    return factory.take();
}

} // namespace

} // namespace Steinberg::Vst

// The module's one factory: shared while it lives (each call adds a
// reference, which the caller owns), made afresh after its last release.
// Null when there is no memory for it.
extern "C" SMTG_EXPORT_SYMBOL Steinberg::IPluginFactory* PLUGIN_API GetPluginFactory()
{
    using Steinberg::gPluginFactory;
    if (gPluginFactory != nullptr)
    {
        gPluginFactory->addRef();
        return gPluginFactory;
    }
    try
    {
        gPluginFactory = Steinberg::Vst::createFactory();
    }
    catch (const std::bad_alloc&)
    {
        gPluginFactory = nullptr;
    }
    return gPluginFactory;
}
