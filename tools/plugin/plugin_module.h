#pragma once

#include "hosting/module.h"
#include "pluginterfaces/base/ipluginbase.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ferrovane::host
{

// One class entry of a factory, with the details of PClassInfo2 where the
// factory offers them.
struct ClassEntry
{
    Steinberg::int32 index; // in the factory
    Steinberg::PClassInfo info;
    std::optional<Steinberg::PClassInfo2> info2;
    std::string classIdText;
    std::string category;
    std::string name;
};

// A loaded VST 3 bundle: the library opened through its entry points and its
// factory. Instances keep it loaded as long as they live.
class PluginModule
{
public:
    // Throws ToolError when the bundle does not load.
    explicit PluginModule(const std::string& bundlePath);
    ~PluginModule();

    PluginModule(const PluginModule&) = delete;
    PluginModule& operator=(const PluginModule&) = delete;

    const std::string& bundlePath() const { return bundle; }
    const std::string& libraryPath() const { return module->getLibraryPath(); }
    Steinberg::IPluginFactory* factory() const { return module->getFactory(); }

    const std::vector<ClassEntry>& classes() const { return classList; }
    // The classes of category "Audio Module Class".
    std::vector<const ClassEntry*> audioClasses() const;
    // The audio class that `choice` names (--class: a name, or an index in
    // the factory); without a choice, the module's only one, or the one a
    // preset is for. Throws UsageError when the choice names none or there
    // are several to choose from, ToolError when the module has none.
    const ClassEntry& audioClass(const std::optional<std::string>& choice,
                                 const std::optional<std::string>& presetClassId = {}) const;

private:
    std::string bundle;
    std::unique_ptr<Steinberg::Vst::Hosting::Module> module;
    std::vector<ClassEntry> classList;
};

// The 32-hex-digit text form of a class ID.
std::string classIdText(const Steinberg::TUID id);

} // namespace ferrovane::host
