/*
 * Opens a plug-in, from a preset if one is given, applies the command line's settings through a
 * processing run without audio, and writes the resulting state to a preset file.
 */
#include "commands/commands.h"

#include "audio/default_sample_rate.h"
#include "command_line/file_names.h"
#include "common/tool_messages.h"
#include "plugin/block_processor.h"
#include "plugin/plugin_instance.h"

namespace ferrovane::host
{

void runSavePreset(const CommandLine& line)
{
    const std::string& output = line.positional.back();
    requirePresetName(output);
    std::optional<PresetContents> preset;
    if (line.loadPreset)
        preset = readPresetFile(*line.loadPreset);
    // Made only after the input preset has been read, so a failure there leaves before any output
    // is pending.
    PendingFile pending(output);

    const auto instance =
        openInstance(line.bundle(), line.audioClass, preset, line.loadPreset.value_or(""));
    const ParameterSet parameters(instance->controller());
    const auto courses = resolveCourses(parameters, line.settings, {}, std::nullopt);
    // The component learns parameter values only through process calls: one
    // block without audio carries them.
    const ProcessingSetup setup{2, kDefaultSampleRate, line.blockSize, Steinberg::Vst::kOffline};
    instance->startProcessing(setup);
    BlockProcessor processor(*instance, setup);
    processor.flush(courses);
    instance->stopProcessing();
    // The flush gave the new values to the component. The controller has to catch up before the
    // summary below prints the parameters' current texts, since the set was built on the
    // controller.
    instance->showComponentStateInController();

    writePresetFile(pending, instance->saveState());
    summary("wrote %s (preset of \"%s\")\n", output.c_str(), instance->audioClass().name.c_str());
    if (!parameters.entries().empty())
        summary("  parameters: %s\n", parameters.currentTexts().c_str());
}

} // namespace ferrovane::host
