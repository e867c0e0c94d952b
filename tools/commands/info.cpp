/*
 * Prints what a module says about itself: its factory and classes once, then the buses,
 * parameters, units and latency of each chosen audio class. runInfo() reads the preset if there is
 * one, loads the module and picks the classes, and describeClass() makes a separate instance for
 * each. Preset state is loaded before anything is read from the instance, and processing is
 * started last, only to ask for latency and tail. Parts that a plug-in does not provide are left
 * out or reported as missing, and the rest is still printed.
 */
#include "commands/commands.h"
#include "commands/render_tail.h"

#include "audio/default_sample_rate.h"
#include "command_line/command_line.h"
#include "common/tool_error.h"
#include "plugin/parameter_set.h"
#include "plugin/plugin_instance.h"
#include "plugin/text.h"

#include "base/ustring.h"
#include "pluginterfaces/vst/ivstunits.h"

#include <cstdio>

namespace ferrovane::host
{

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{

// Joins the names of the set bits with commas, in the order of `names`. Each named bit is cleared
// once written, so what remains is unknown and goes last in hexadecimal: flags 0x9 with only 0x1
// named "a" gives "a,0x8". No flags at all give "-", which keeps a table column filled.
std::string flagList(uint32 flags, std::initializer_list<std::pair<uint32, const char*>> names)
{
    std::string text;
    for (const auto& [bit, name] : names)
        if (flags & bit)
        {
            text += (text.empty() ? "" : ",") + std::string(name);
            flags &= ~bit;
        }
    if (flags != 0)
    {
        // The longest text, "0xFFFFFFFF", takes 11 characters with its end mark.
        char rest[16];
        std::snprintf(rest, sizeof rest, "0x%X", flags);
        text += (text.empty() ? "" : ",") + std::string(rest);
    }
    return text.empty() ? "-" : text;
}

// The strings behind the c_str() calls are temporaries that live until the end of the whole printf
// statement. Moving such a pointer into a variable first would leave it dangling.
void printFactory(const PluginModule& module)
{
    std::printf("module    %s\n          %s\n", module.bundlePath().c_str(),
                module.libraryPath().c_str());
    // Read only when the call succeeds; otherwise the factory line is left out and the class list
    // still follows.
    PFactoryInfo info;
    if (module.factory()->getFactoryInfo(&info) == kResultOk)
        std::printf("factory   vendor \"%s\", url \"%s\", e-mail \"%s\", flags %s\n",
                    fieldText(info.vendor).c_str(), fieldText(info.url).c_str(),
                    fieldText(info.email).c_str(),
                    flagList(static_cast<uint32>(info.flags),
                             {{PFactoryInfo::kClassesDiscardable, "classes-discardable"},
                              {PFactoryInfo::kLicenseCheck, "license-check"},
                              {PFactoryInfo::kComponentNonDiscardable, "component-non-discardable"},
                              {PFactoryInfo::kUnicode, "unicode"}})
                        .c_str());
    std::printf("classes   %zu\n", module.classes().size());
    for (const ClassEntry& entry : module.classes())
    {
        std::printf("  %d  %s  %-28s \"%s\"\n", entry.index, entry.classIdText.c_str(),
                    entry.category.c_str(), entry.name.c_str());
        // The second line needs the extended class information, so a class without it shows only
        // its index, ID, category and name.
        if (entry.info2)
            std::printf(
                "     sub-categories \"%s\", vendor \"%s\", version \"%s\", sdk \"%s\", flags %s\n",
                fieldText(entry.info2->subCategories).c_str(),
                fieldText(entry.info2->vendor).c_str(), fieldText(entry.info2->version).c_str(),
                fieldText(entry.info2->sdkVersion).c_str(),
                flagList(entry.info2->classFlags,
                         {{kDistributable, "distributable"}, {kSimpleModeSupported, "simple-mode"}})
                    .c_str());
    }
}

void printBuses(IComponent* component)
{
    std::printf("buses\n");
    // Visits audio inputs, audio outputs, event inputs and event outputs, in that order.
    for (MediaType type : {kAudio, kEvent})
        for (BusDirection direction : {kInput, kOutput})
        {
            const int32 count = component->getBusCount(type, direction);
            for (int32 index = 0; index < count; ++index)
            {
                BusInfo bus{};
                // A bus that gives no information is skipped, not counted as an error. The printed
                // index is the plug-in's own, so a gap in the numbers shows where one was passed
                // over.
                if (component->getBusInfo(type, direction, index, bus) != kResultOk)
                    continue;
                std::printf("  %s %-6s %d  \"%s\"  %d channel%s, %s, %s\n",
                            type == kAudio ? "audio" : "event",
                            direction == kInput ? "input" : "output", index,
                            toUtf8(bus.name, kString128Units).c_str(), bus.channelCount,
                            bus.channelCount == 1 ? "" : "s", bus.busType == kMain ? "main" : "aux",
                            flagList(bus.flags, {{BusInfo::kDefaultActive, "default-active"},
                                                 {BusInfo::kIsControlVoltage, "control-voltage"}})
                                .c_str());
            }
        }
}

void printParameters(const ParameterSet& parameters)
{
    std::printf("parameters %zu\n", parameters.entries().size());
    std::printf("  %-5s %-6s %-12s %-6s %-5s %-8s %-5s %-18s %s\n", "index", "id", "title", "units",
                "steps", "default", "unit", "flags", "value");
    // The widths here match those of the heading above, so change both together. The default is
    // the normalized value, while the last column is the current value as text, which reflects a
    // preset if one was loaded. Missing units print as "-", so that the columns after them keep
    // their place.
    for (const ParameterEntry& p : parameters.entries())
        std::printf("  %-5d %-6u %-12s %-6s %-5d %-8.4f %-5d %-18s %s\n", p.index, p.info.id,
                    p.title.c_str(), p.units.empty() ? "-" : p.units.c_str(), p.info.stepCount,
                    p.info.defaultNormalizedValue, p.info.unitId,
                    flagList(static_cast<uint32>(p.info.flags),
                             {{ParameterInfo::kCanAutomate, "automate"},
                              {ParameterInfo::kIsReadOnly, "read-only"},
                              {ParameterInfo::kIsWrapAround, "wrap"},
                              {ParameterInfo::kIsList, "list"},
                              {ParameterInfo::kIsHidden, "hidden"},
                              {ParameterInfo::kIsProgramChange, "program-change"},
                              {ParameterInfo::kIsBypass, "bypass"}})
                        .c_str(),
                    parameters.currentValueText(p).c_str());
}

void printUnits(IEditController* controller)
{
    // Asks the controller for its unit interface, which is optional in VST 3; without it the whole
    // section is left out. The smart pointer gives the interface back when the function ends.
    FUnknownPtr<IUnitInfo> units(controller);
    if (!units)
        return;
    const int32 count = units->getUnitCount();
    std::printf("units %d\n", count);
    for (int32 index = 0; index < count; ++index)
    {
        UnitInfo unit{};
        if (units->getUnitInfo(index, unit) == kResultOk)
            std::printf("  %d  id %d, parent %d, name \"%s\", program list %d\n", index, unit.id,
                        unit.parentUnitId, toUtf8(unit.name, kString128Units).c_str(),
                        unit.programListId);
    }
    std::printf("program lists %d\n", units->getProgramListCount());
}

} // namespace

namespace
{

void describeClass(const std::shared_ptr<PluginModule>& module, const ClassEntry& audioClass,
                   const std::optional<PresetContents>& preset, const std::string& presetName)
{
    PluginInstance instance(module, audioClass);
    // Must come before the parameters are read, or their current texts would show the defaults
    // instead of the preset's values.
    if (preset)
        instance.loadState(*preset, presetName);
    std::printf("component \"%s\" (class %d)\n", audioClass.name.c_str(), audioClass.index);
    printBuses(instance.component());

    // Built even when there is no controller, but printed only when there is one.
    const ParameterSet parameters(instance.controller());
    if (instance.controller())
    {
        printParameters(parameters);
        printUnits(instance.controller());
    }
    else
        std::printf("no edit controller\n");

    // Latency may depend on the set-up, so it is asked for once processing is set up.
    try
    {
        // A plug-in that refuses this stereo set-up with a ToolError gets a "latency unknown" line
        // with the reason, and any classes after it are still described. Other kinds of exception
        // are not caught here.
        instance.startProcessing({2, kDefaultSampleRate, kDefaultBlockSize, kRealtime});
        std::printf("latency   %u samples, tail %s (stereo, %.0f Hz, %d-sample blocks)\n",
                    instance.processor()->getLatencySamples(),
                    tailText(instance.processor()->getTailSamples()).c_str(), kDefaultSampleRate,
                    kDefaultBlockSize);
        instance.stopProcessing();
    }
    catch (const ToolError& error)
    {
        std::printf("latency   unknown: %s\n", error.what());
    }
}

} // namespace

void runInfo(const CommandLine& line)
{
    // Read before the module is loaded, as the preset's class ID may decide which class is shown.
    std::optional<PresetContents> preset;
    if (line.loadPreset)
        preset = readPresetFile(*line.loadPreset);
    auto module = std::make_shared<PluginModule>(line.bundle());
    // Every audio class, unless the command line or the preset picks one.
    std::vector<const ClassEntry*> shown = module->audioClasses();
    // The lookup gets both the --class choice and the preset's class ID, if given. It also runs
    // when the module has no audio class, so that this case does not pass in silence. As nothing
    // has been printed yet, an error thrown here leaves no half-finished listing.
    if (line.audioClass || preset || shown.empty())
        shown = {&module->audioClass(line.audioClass,
                                     preset ? std::optional(preset->classId) : std::nullopt)};
    printFactory(*module);
    // With a preset the list holds exactly one class, so one preset is never loaded into several.
    for (const ClassEntry* audioClass : shown)
        describeClass(module, *audioClass, preset, line.loadPreset.value_or(""));
}

} // namespace ferrovane::host
