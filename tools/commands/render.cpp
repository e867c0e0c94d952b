#include "commands/commands.h"
#include "commands/render_pipeline.h"
#include "commands/render_tail.h"

#include "audio/audio_sink.h"
#include "audio/audio_source.h"
#include "audio/default_signal.h"
#include "command_line/file_names.h"
#include "common/progress.h"
#include "common/tool_error.h"
#include "common/tool_messages.h"
#include "plugin/block_processor.h"
#include "plugin/parameter_course.h"
#include "plugin/plugin_instance.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <utility>

namespace ferrovane::host
{
namespace
{

constexpr const char* kStandardStream = "-";

// The file behind a path; "-" is the standard stream `standardFd`.
std::optional<std::pair<dev_t, ino_t>> fileIdentity(const std::string& path, int standardFd)
{
    struct stat status
    {
    };
    const int result =
        path == kStandardStream ? ::fstat(standardFd, &status) : ::stat(path.c_str(), &status);
    if (result != 0 || (path == kStandardStream && !S_ISREG(status.st_mode)))
        return std::nullopt;
    return std::pair{status.st_dev, status.st_ino};
}

// Whether IN (or another file read) and OUT name the same file, through
// links or through a standard stream redirected to it.
bool sameFile(const std::string& read, const std::string& written)
{
    if (read == written && read != kStandardStream)
        return true;
    const auto first = fileIdentity(read, STDIN_FILENO);
    return first && first == fileIdentity(written, STDOUT_FILENO);
}

std::string seconds(std::size_t frames, double sampleRate)
{
    char text[48];
    const double time = static_cast<double>(frames) / sampleRate;
    // Shorter than the hundredths show: the samples themselves.
    if (frames > 0 && time < 0.005)
        std::snprintf(text, sizeof text, "%zu sample%s", frames, frames == 1 ? "" : "s");
    else
        std::snprintf(text, sizeof text, "%.2f s", time);
    return text;
}

// Where a frame lies: "at 0.25 s", or "at sample 100" before the hundredths show.
std::string at(std::size_t frame, double sampleRate)
{
    if (frame > 0 && static_cast<double>(frame) / sampleRate < 0.005)
        return "at sample " + std::to_string(frame);
    return "at " + seconds(frame, sampleRate);
}

// Said of a damaged input whether it is found before or while rendering.
constexpr const char* kRenderedWhatThereIs = "; the output holds what there is";

std::string damage(const AudioSource& source, std::size_t missing)
{
    return source.name() + " ends " + seconds(missing, source.sampleRate()) +
           " before its header says it does (a truncated file?)";
}

// "3 samples from the plug-in not finite (NaN or infinity) in channels 1
// and 2, the first at 0.25 s".
std::string nonFiniteReport(const NonFiniteSamples& bad, double sampleRate)
{
    std::string channels;
    std::size_t count = 0;
    for (std::size_t c = 0; c < bad.inChannel.size(); ++c)
        if (bad.inChannel[c])
            channels += (count++ == 0 ? "" : " and ") + std::to_string(c + 1);
    return std::to_string(bad.count) + " sample" + (bad.count == 1 ? "" : "s") +
           " from the plug-in not finite (NaN or infinity) in channel" + (count == 1 ? " " : "s ") +
           channels + ", the first " + at(bad.firstFrame, sampleRate);
}

ToolError refusedAsDamaged(const AudioSource& source, std::size_t missing)
{
    return ToolError(damage(source, missing) + ", and --strict refuses a damaged input");
}

// "in.flac is damaged at 4.95 s: 0.09 s of its audio cannot be decoded".
std::string damagedSpansReport(const AudioFileSource& file)
{
    const auto& spans = file.damagedSpans();
    std::size_t frames = 0;
    for (const auto& span : spans)
        frames += span.frames;
    return file.name() + " is damaged " +
           (spans.size() == 1 ? "" : "in " + std::to_string(spans.size()) + " places, the first ") +
           "at " + seconds(spans.front().at, file.sampleRate()) + ": " +
           seconds(frames, file.sampleRate()) + " of its audio cannot be decoded";
}

// Automation points that the rendered audio ends before.
void noteUnreachedPoints(const std::vector<ParameterCourse>& courses, std::size_t frames,
                         double sampleRate)
{
    for (const ParameterCourse& course : courses)
    {
        if (course.isRamp)
            continue;
        const auto unreached = std::find_if(
            course.points.begin(), course.points.end(),
            [&](const CoursePoint& point)
            { return point.time > 0.0 && point.time * sampleRate >= static_cast<double>(frames); });
        const auto count = static_cast<std::size_t>(course.points.end() - unreached);
        if (count == 0)
            continue;
        char at[32];
        std::snprintf(at, sizeof at, "%.2f s", unreached->time);
        note(course.parameter->title +
             (count == 1 ? "'s point at " + std::string(at) + " is"
                         : "'s " + std::to_string(count) + " points from " + at + " on are") +
             " after the end (" + seconds(frames, sampleRate) + ") and " +
             (count == 1 ? "was" : "were") + " not reached");
    }
}

// The files that render reads and writes, as the command line names them.
struct RenderFiles
{
    std::optional<std::string> input; // none for the built-in test signal
    std::string output;
    const FileType* type;
};

// Everything the command line alone says, before any file is opened.
RenderFiles checkArguments(const CommandLine& line)
{
    const auto& positional = line.positional;
    if (line.testSignal && positional.size() == 3)
        throw UsageError("--test-signal takes the place of IN: give BUNDLE --test-signal OUT");
    if (!line.testSignal && positional.size() == 2)
        throw UsageError(
            "render needs IN and OUT, and got only \"" + positional[1] +
            "\"; for the built-in test signal, give --test-signal OUT" +
            (line.settings.empty() ? "" : " (a file name that contains '=' goes after --)"));
    const std::string& output = positional.back();
    // Said before the file type, which a folder's name need not have.
    // A name that cannot be looked up (too long, links in a loop) is
    // reported in plain words when OUT is made.
    std::error_code notLookedUp;
    if (output != kStandardStream && std::filesystem::is_directory(output, notLookedUp))
        throw ToolError("cannot write " + output + ": it is a folder");
    const std::optional<std::string> input =
        line.testSignal ? std::nullopt : std::optional<std::string>(positional[1]);
    const FileType& type = outputFileType(output, line.type, line.format);
    if (output == kStandardStream)
        sendSummaryToStandardError();
    if (input && sameFile(*input, output))
        throw UsageError("OUT " + output + " is IN: render never writes over its input");
    if (line.savePreset)
    {
        requirePresetName(*line.savePreset);
        if (sameFile(*line.savePreset, output))
            throw UsageError("--save-preset " + *line.savePreset + " is OUT as well");
        if (input && sameFile(*input, *line.savePreset))
            throw UsageError("--save-preset " + *line.savePreset + " is IN");
    }
    if (line.loadPreset && sameFile(*line.loadPreset, output))
        throw UsageError("OUT " + output + " is the --preset file");
    return {input, output, &type};
}

// The input (its header only), or the built-in test signal; a damaged
// header is refused with --strict, and otherwise warned of.
std::unique_ptr<AudioSource> openSource(const CommandLine& line,
                                        const std::optional<std::string>& input)
{
    if (!input)
        return std::make_unique<AudioBufferSource>(defaultSignal(), "the built-in test signal");
    auto file = std::make_unique<AudioFileSource>(*input);
    if (const std::size_t missing = file->missingFrames(); missing > 0)
    {
        if (line.strict)
            throw refusedAsDamaged(*file, missing);
        warning(damage(*file, missing) + kRenderedWhatThereIs);
    }
    return file;
}

std::size_t missingFrames(const AudioSource& source)
{
    const auto* file = dynamic_cast<const AudioFileSource*>(&source);
    return file ? file->missingFrames() : 0;
}

// The ends of the render, opened in this order: the preset read, the input,
// OUT and the preset written (under temporary names), then the plug-in and
// the values it reads; a plug-in that will not give its state refuses
// before any audio is read.
struct RenderEnds
{
    RenderEnds(const CommandLine& line, const RenderFiles& files)
        : preset(line.loadPreset ? std::optional(readPresetFile(*line.loadPreset)) : std::nullopt)
        , source(openSource(line, files.input))
        , missing(missingFrames(*source))
        , sink(files.output, *files.type, line.format, source->sampleRate(), source->channelCount(),
               source->promisedFrames(), line.dither)
        , presetFile(line.savePreset ? std::make_optional<PendingFile>(*line.savePreset)
                                     : std::nullopt)
        , instance(
              openInstance(line.bundle(), line.audioClass, preset, line.loadPreset.value_or("")))
        , parameters(instance->controller())
    {
        std::optional<double> duration;
        if (const auto frames = source->promisedFrames())
            duration = static_cast<double>(*frames) / source->sampleRate();
        courses = resolveCourses(parameters, line.settings, line.automation, duration);
        if (presetFile)
            instance->saveState();
    }

    std::optional<PresetContents> preset;
    std::unique_ptr<AudioSource> source;
    std::size_t missing; // frames that the input's header promises beyond its end
    AudioFileSink sink;
    std::optional<PendingFile> presetFile;
    std::unique_ptr<PluginInstance> instance;
    ParameterSet parameters;
    std::vector<ParameterCourse> courses;
};

struct Rendered
{
    std::size_t inputFrames;
    std::size_t frames; // the input's, the latency's and the tail's
    Steinberg::uint32 latency;
    TailLength tail;
    std::chrono::duration<double> took;
};

// The input through the plug-in, then the latency and the tail.
Rendered renderBlocks(const CommandLine& line, const RenderFiles& files, RenderEnds& ends)
{
    AudioSource& source = *ends.source;
    PluginInstance& instance = *ends.instance;
    const std::size_t channels = source.channelCount();
    const double sampleRate = source.sampleRate();
    const ProcessingSetup setup{static_cast<int>(channels), sampleRate, line.blockSize,
                                Steinberg::Vst::kOffline};
    instance.startProcessing(setup);
    const Steinberg::uint32 latency = instance.processor()->getLatencySamples();
    BlockProcessor processor(instance, setup);
    AlignedOutput out(ends.sink, channels, line.compensateLatency ? latency : 0);
    const bool onFiles =
        files.input && *files.input != kStandardStream && files.output != kStandardStream;
    RenderPipeline blocks(source, out, instance, processor, setup,
                          renderThreads(line, onFiles, channels));
    // A switch steps at its point's sample: the block ends there.
    std::size_t position = 0;
    const auto blockFrames = [&](std::size_t frames)
    {
        for (const ParameterCourse& course : ends.courses)
            if (const auto step = course.nextStep(position, sampleRate))
                frames = std::min(frames, *step - position);
        return frames;
    };
    const auto started = std::chrono::steady_clock::now();
    {
        Progress progress("rendering", source.promisedFrames().value_or(0), sampleRate, isQuiet());
        while (const std::size_t available = blocks.available())
        {
            const std::size_t frames = blockFrames(available);
            blocks.processInput(frames, ends.courses, position);
            position += frames;
            progress.update(position);
        }
    }
    // The plug-in's latency still holds the input's end; its tail follows.
    const std::size_t inputFrames = position;
    const TailLength tail =
        tailLength(line.tailSeconds, instance.processor()->getTailSamples(), sampleRate);
    if (tail.endless)
        note("\"" + instance.audioClass().name + "\" reports an endless tail; rendering " +
             seconds(tail.frames, sampleRate) + " of it (--tail sets how much)");
    const std::size_t end = inputFrames + latency + tail.frames;
    while (position < end)
    {
        const std::size_t frames =
            blockFrames(std::min(end - position, static_cast<std::size_t>(line.blockSize)));
        blocks.processSilence(frames, ends.courses, position);
        position += frames;
    }
    blocks.finish();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
    instance.stopProcessing();
    return {inputFrames, position, latency, tail, took};
}

// What reading the input found: no audio is an error; damage is refused
// with --strict, and otherwise warned of.
void checkWhatWasRead(const CommandLine& line, const RenderEnds& ends, std::size_t inputFrames)
{
    const AudioSource& source = *ends.source;
    const auto* file = dynamic_cast<const AudioFileSource*>(&source);
    if (inputFrames == 0)
        throw ToolError("cannot render " + source.name() + ": it holds no audio" +
                        (file && file->unclaimedBytes() > 0
                             ? " by its header, though " + std::to_string(file->unclaimedBytes()) +
                                   " bytes follow it (a recording that was never finished?)"
                             : ""));
    if (file && !file->damagedSpans().empty())
    {
        if (line.strict)
            throw ToolError(damagedSpansReport(*file) + ", and --strict refuses a damaged input");
        warning(damagedSpansReport(*file) + "; the output holds silence in its place");
    }
    if (file && file->missingFrames() > ends.missing)
    {
        if (line.strict)
            throw refusedAsDamaged(source, file->missingFrames());
        warning(damage(source, file->missingFrames()) + kRenderedWhatThereIs);
    }
}

std::string outputName(const RenderEnds& ends, const RenderFiles& files)
{
    return ends.sink.isStandardOutput() ? "standard output" : files.output;
}

// The preset is written before OUT is completed, so that a full disk at
// either leaves neither; only its rename can still fail after OUT's.
void completeOutputs(RenderEnds& ends, const RenderFiles& files)
{
    const bool toStandardOutput = ends.sink.isStandardOutput();
    const auto sayingWhereTheAudioIs = [&](const ToolError& error)
    {
        return ToolError(std::string(error.what()) + " (" + outputName(ends, files) +
                         (toStandardOutput ? " has the audio)" : " was written)"));
    };
    try
    {
        if (ends.presetFile)
            fillPresetFile(*ends.presetFile, ends.instance->saveState());
    }
    catch (const ToolError& error)
    {
        throw toStandardOutput ? sayingWhereTheAudioIs(error) : error;
    }
    ends.sink.finish();
    try
    {
        if (ends.presetFile)
            ends.presetFile->commit();
    }
    catch (const ToolError& error)
    {
        throw sayingWhereTheAudioIs(error);
    }
}

// What the written audio holds that the user should know of.
void warnOfOutput(const RenderEnds& ends, const RenderFiles& files, std::size_t frames)
{
    const AudioFileSink& sink = ends.sink;
    const std::string name = outputName(ends, files);
    const auto& formats = files.type->sampleFormats;
    const bool takesFloat =
        std::find(formats.begin(), formats.end(), SampleFormat::float32) != formats.end();
    if (sink.clippedSamples() > 0)
        warning(std::to_string(sink.clippedSamples()) + " samples beyond full scale clipped in " +
                name + " (" + sink.description() +
                (takesFloat ? "; --float keeps them)" : ", which has no float samples)"));
    if (const NonFiniteSamples& bad = sink.nonFiniteSamples(); bad.count > 0)
        warning(nonFiniteReport(bad, ends.source->sampleRate()) +
                (sink.keepsNonFinite() ? "; written as they are to " : "; written as silence in ") +
                name);
    noteUnreachedPoints(ends.courses, frames, ends.source->sampleRate());
}

void report(const CommandLine& line, const RenderFiles& files, RenderEnds& ends,
            const Rendered& rendered)
{
    warnOfOutput(ends, files, rendered.frames);
    const PluginInstance& instance = *ends.instance;
    ends.instance->showComponentStateInController();
    const std::size_t channels = ends.source->channelCount();
    const double sampleRate = ends.source->sampleRate();
    const TailLength& tail = rendered.tail;
    const Steinberg::uint32 latency = rendered.latency;
    summary("rendered %s (%s, %zu channel%s, %.0f Hz) through \"%s\" in %d-sample blocks, "
            "%.3f s\n",
            ends.source->name().c_str(), seconds(rendered.inputFrames, sampleRate).c_str(),
            channels, channels == 1 ? "" : "s", sampleRate, instance.audioClass().name.c_str(),
            line.blockSize, rendered.took.count());
    if (latency + tail.frames > 0)
        summary("  after it: %s of tail (%s)%s\n", seconds(tail.frames, sampleRate).c_str(),
                tail.set       ? "--tail"
                : tail.endless ? "endless, cut"
                               : "as the plug-in reports",
                latency == 0 ? ""
                             : (" and " + std::to_string(latency) + " samples of latency" +
                                (line.compensateLatency ? ", left out at the start" : ""))
                                   .c_str());
    const ParameterSet& parameters = ends.parameters;
    if (!parameters.entries().empty())
        summary("  parameters: %s\n", parameters.currentTexts().c_str());
    for (const ParameterCourse& course : ends.courses)
        if (course.points.size() > 1)
            summary("  automated: %s, %zu points, from %s to %s\n", course.parameter->title.c_str(),
                    course.points.size(),
                    parameters.valueText(*course.parameter, course.points.front().value).c_str(),
                    parameters.currentValueText(*course.parameter).c_str());
    summary("wrote %s (%s)\n", outputName(ends, files).c_str(), ends.sink.description().c_str());
    if (line.savePreset)
        summary("wrote %s (preset of \"%s\")\n", line.savePreset->c_str(),
                instance.audioClass().name.c_str());
}

} // namespace

void runRender(const CommandLine& line)
{
    // Everything the command line alone says is checked first, then the
    // files that are read (their headers only), then the files that are
    // written (created under temporary names), then the plug-in and the
    // values it reads; only then is any audio read.
    const RenderFiles files = checkArguments(line);
    RenderEnds ends(line, files);
    const Rendered rendered = renderBlocks(line, files, ends);
    checkWhatWasRead(line, ends, rendered.inputFrames);
    completeOutputs(ends, files);
    report(line, files, ends, rendered);
}

} // namespace ferrovane::host
