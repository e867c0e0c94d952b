#include "commands.h"

#include "audio_file.h"
#include "block_processor.h"
#include "default_signal.h"
#include "parameter_course.h"
#include "plugin_instance.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>

namespace ferrovane::host
{

namespace
{

void printParameterTexts(const ParameterSet& parameters)
{
    std::string line;
    for (const ParameterEntry& parameter : parameters.entries())
        line += (line.empty() ? "" : ", ") + parameter.title + " " +
                parameters.currentValueText(parameter);
    if (!line.empty())
        std::printf("  parameters: %s\n", line.c_str());
}

// The command's plug-in instance, with the preset it names loaded. A preset
// that cannot be used stops the command before the plug-in is loaded.
std::unique_ptr<PluginInstance> openInstance(const CommandLine& line)
{
    std::optional<PresetContents> preset;
    if (line.loadPreset)
        preset = readPresetFile(*line.loadPreset);
    auto instance = std::make_unique<PluginInstance>(std::make_shared<PluginModule>(line.bundle));
    if (preset)
        instance->loadState(*preset, *line.loadPreset);
    return instance;
}

} // namespace

void runRender(const CommandLine& line)
{
    const AudioBuffer input = line.input ? readAudioFile(*line.input) : defaultSignal();
    const std::string inputName = line.input ? *line.input : "the built-in test signal";
    const auto instancePtr = openInstance(line);
    PluginInstance& instance = *instancePtr;

    const ParameterSet parameters(instance.controller());
    const auto courses =
        resolveCourses(parameters, line.settings, line.automation, input.seconds());

    const ProcessingSetup setup{static_cast<int>(input.channelCount()), input.sampleRate,
                                line.blockSize, Steinberg::Vst::kOffline};
    instance.startProcessing(setup);
    BlockProcessor processor(instance, setup);
    AudioBuffer output;
    const auto started = std::chrono::steady_clock::now();
    {
        Progress progress("rendering", input.frameCount());
        processor.run(input, output, courses, &progress);
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
    instance.stopProcessing();

    writeAudioFile(line.output, output, line.format);
    if (line.savePreset)
        writePresetFile(*line.savePreset, instance.saveState());

    std::printf("rendered %s (%.2f s, %zu channel%s, %.0f Hz) through \"%s\" in %zu-sample blocks, "
                "%.3f s\n",
                inputName.c_str(), input.seconds(), input.channelCount(),
                input.channelCount() == 1 ? "" : "s", input.sampleRate,
                instance.audioClass().name.c_str(), static_cast<std::size_t>(line.blockSize),
                took.count());
    printParameterTexts(parameters);
    for (const ParameterCourse& course : courses)
        if (course.points.size() > 1)
            std::printf(
                "  automated: %s, %zu points from %s to %s\n", course.parameter->title.c_str(),
                course.points.size(),
                parameters.valueText(*course.parameter, course.points.front().value).c_str(),
                parameters.valueText(*course.parameter, course.points.back().value).c_str());
    std::printf("wrote %s (%s)\n", line.output.c_str(), describe(line.format));
    if (line.savePreset)
        std::printf("wrote %s (preset)\n", line.savePreset->c_str());
}

void runSavePreset(const CommandLine& line)
{
    const auto instancePtr = openInstance(line);
    PluginInstance& instance = *instancePtr;

    const ParameterSet parameters(instance.controller());
    const auto courses = resolveCourses(parameters, line.settings, {}, 0.0);
    // The component learns parameter values only through process calls: one
    // block without audio carries them.
    const ProcessingSetup setup{2, 48000.0, line.blockSize, Steinberg::Vst::kOffline};
    instance.startProcessing(setup);
    BlockProcessor processor(instance, setup);
    processor.flush(courses);
    instance.stopProcessing();

    writePresetFile(line.output, instance.saveState());
    std::printf("wrote %s (preset of \"%s\")\n", line.output.c_str(),
                instance.audioClass().name.c_str());
    printParameterTexts(parameters);
}

} // namespace ferrovane::host
