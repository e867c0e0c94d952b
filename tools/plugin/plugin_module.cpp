#include "plugin/plugin_module.h"

#include "command_line/tool_error.h"
#include "plugin/text.h"

#include "base/fuid.h"
#include "base/smartpointer.h"
#include "pluginterfaces/vst/ivstcomponent.h"

#include <cstdio>

namespace ferrovane::host
{

using namespace Steinberg;

std::string classIdText(const TUID id)
{
    char8 text[33]{};
    FUID(id).toString(text);
    return text;
}

PluginModule::PluginModule(const std::string& bundlePath)
    : bundle(bundlePath)
{
    std::string error;
    module = Vst::Hosting::Module::load(bundlePath, error);
    if (!module)
        throw ToolError("cannot load " + bundlePath + ": " + error);
    if (module->getFactory() == nullptr)
        throw ToolError("cannot load " + bundlePath + ": it has no plug-in factory");

    FUnknownPtr<IPluginFactory2> factory2(module->getFactory());
    const int32 count = module->getFactory()->countClasses();
    for (int32 index = 0; index < count; ++index)
    {
        ClassEntry entry{};
        if (module->getFactory()->getClassInfo(index, &entry.info) != kResultOk)
            continue;
        PClassInfo2 info2;
        if (factory2 && factory2->getClassInfo2(index, &info2) == kResultOk)
            entry.info2 = info2;
        entry.classIdText = classIdText(entry.info.cid);
        entry.category = fieldText(entry.info.category);
        entry.name = fieldText(entry.info.name);
        classList.push_back(entry);
    }
}

PluginModule::~PluginModule()
{
    std::string error;
    if (!module->unload(error))
        std::fprintf(stderr, "ferrovane-host: warning: unloading %s: %s\n", bundle.c_str(),
                     error.c_str());
}

const ClassEntry& PluginModule::audioModuleClass() const
{
    for (const ClassEntry& entry : classList)
        if (entry.category == kVstAudioEffectClass)
            return entry;
    throw ToolError(bundle + " has no class of category \"" kVstAudioEffectClass "\"");
}

} // namespace ferrovane::host
