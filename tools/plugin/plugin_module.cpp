/*
 * Loads a plug-in bundle, lists the classes its factory offers and picks the audio class a command
 * should work on. The constructor reads the class list once, and the later look-ups search that
 * list without asking the factory again. References and pointers handed out point into the list,
 * so they are valid only while the module object lives. Bundles that cannot be used raise
 * ToolError, while choices that do not fit raise UsageError with the available audio classes
 * listed.
 */
#include "plugin/plugin_module.h"

#include "common/tool_error.h"
#include "plugin/text.h"

#include "base/fuid.h"
#include "base/smartpointer.h"
#include "pluginterfaces/vst/ivstcomponent.h"

#include <algorithm>
#include <cstdio>

namespace ferrovane::host
{

using namespace Steinberg;

std::string classIdText(const TUID id)
{
    // Room for 32 digits and the terminating zero.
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

    // Null when the factory does not offer IPluginFactory2; the entries then have no info2.
    FUnknownPtr<IPluginFactory2> factory2(module->getFactory());
    const int32 count = module->getFactory()->countClasses();
    for (int32 index = 0; index < count; ++index)
    {
        ClassEntry entry{};
        entry.index = index;
        // A class whose details cannot be read is left out, so position and index may differ: if
        // class 1 of 0, 1 and 2 fails, the list holds indexes 0 and 2. Look-ups must therefore
        // compare entry.index.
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

// A failed unload only prints a warning, since a destructor must not throw.
PluginModule::~PluginModule()
{
    std::string error;
    if (!module->unload(error))
        std::fprintf(stderr, "ferrovane-host: warning: unloading %s: %s\n", bundle.c_str(),
                     error.c_str());
}

std::vector<const ClassEntry*> PluginModule::audioClasses() const
{
    std::vector<const ClassEntry*> found;
    for (const ClassEntry& entry : classList)
        if (entry.category == kVstAudioEffectClass)
            found.push_back(&entry);
    return found;
}

namespace
{

// `0 "Half", 2 "Invert"`, for messages.
std::string classChoices(const std::vector<const ClassEntry*>& classes)
{
    std::string text;
    for (const ClassEntry* entry : classes)
        text +=
            (text.empty() ? "" : ", ") + std::to_string(entry->index) + " \"" + entry->name + "\"";
    return text;
}

// Nine digits at most keep std::stoi within a 32-bit int: 999999999 fits, while ten digits might
// not. A longer or empty text is treated as a name.
bool isIndex(const std::string& text)
{
    return !text.empty() && text.size() <= 9 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

// An explicit choice is tried first, then the preset's class, then the only audio class. Text that
// passes isIndex is taken as an index even if a class bears it as its name.
const ClassEntry& PluginModule::audioClass(const std::optional<std::string>& choice,
                                           const std::optional<std::string>& presetClassId) const
{
    const std::vector<const ClassEntry*> audio = audioClasses();
    if (audio.empty())
        throw ToolError(bundle + " has no class of category \"" kVstAudioEffectClass "\"");
    const std::string choices = " (its audio classes: " + classChoices(audio) + ")";
    if (choice && isIndex(*choice))
    {
        const int32 index = std::stoi(*choice);
        // Searches all classes, not just the audio ones, so that the index of another kind of
        // class gets a message saying what it is.
        for (const ClassEntry& entry : classList)
            if (entry.index == index)
            {
                if (entry.category != kVstAudioEffectClass)
                    throw UsageError("--class " + *choice + ": class " + *choice + " of " + bundle +
                                     " is \"" + entry.name + "\", a " + entry.category + choices);
                return entry;
            }
        throw UsageError("--class " + *choice + ": " + bundle + " has no class " + *choice +
                         choices);
    }
    if (choice)
    {
        std::vector<const ClassEntry*> named;
        for (const ClassEntry* entry : audio)
            if (entry->name == *choice)
                named.push_back(entry);
        // Names must match exactly, including case. Two classes may share a name, and then only an
        // index can tell them apart.
        if (named.size() == 1)
            return *named.front();
        if (named.empty())
            throw UsageError("--class " + *choice + ": " + bundle +
                             " has no audio class of that name" + choices);
        throw UsageError("--class " + *choice + ": " + bundle +
                         " has several audio classes of that name; give one's index" + choices);
    }
    // An ID that is malformed or fits no audio class is no error here; the choice falls through to
    // the count below. With a single audio class that one is returned, and
    // PluginInstance::loadState then refuses the preset.
    if (FUID presetClass; presetClassId && presetClass.fromString(presetClassId->c_str()))
        for (const ClassEntry* entry : audio)
            if (presetClass == entry->info.cid)
                return *entry;
    if (audio.size() > 1)
        throw UsageError(bundle + " holds " + std::to_string(audio.size()) +
                         " audio classes: choose one with --class NAME|INDEX" + choices);
    return *audio.front();
}

} // namespace ferrovane::host
