#include "commands/commands.h"

#include "audio/default_sample_rate.h"
#include "audio/default_signal.h"
#include "common/tool_error.h"
#include "plugin/block_processor.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace ferrovane::host
{

using Steinberg::Vst::ParamValue;

namespace
{

constexpr double kWarmUpSeconds = 0.25;
// The best of a few runs: the least disturbed by the rest of the machine.
constexpr int kRuns = 3;

// The built-in signal, mono or stereo, made up to whole blocks: a timed run
// goes through it round and round for as long as it lasts, so that memory
// does not grow with --seconds.
AudioBuffer benchLoop(int channels, int blockSize)
{
    const AudioBuffer source = defaultSignal();
    const auto block = static_cast<std::size_t>(blockSize);
    const std::size_t frames = (source.frameCount() + block - 1) / block * block;
    AudioBuffer loop;
    loop.sampleRate = source.sampleRate;
    loop.channels.assign(static_cast<std::size_t>(channels), std::vector<float>(frames));
    for (std::size_t c = 0; c < loop.channels.size(); ++c)
        for (std::size_t i = 0; i < frames; ++i)
            loop.channels[c][i] = source.channels[c][i % source.frameCount()];
    return loop;
}

std::size_t framesOf(double seconds)
{
    return static_cast<std::size_t>(std::llround(seconds * kDefaultSampleRate));
}

// `frames` of the loop through the processor, block by block; a block never
// crosses the loop's end, which is a whole number of blocks.
void processLoop(BlockProcessor& processor, const AudioBuffer& loop, std::size_t frames,
                 int blockSize)
{
    static const std::vector<ParameterCourse> kNoChanges;
    for (std::size_t done = 0; done < frames;)
    {
        const std::size_t at = done % loop.frameCount();
        const std::size_t count = std::min(static_cast<std::size_t>(blockSize), frames - done);
        for (std::size_t c = 0; c < loop.channels.size(); ++c)
            std::copy_n(loop.channels[c].data() + at, count, processor.input()[c]);
        processor.process(count, kNoChanges, done, false);
        done += count;
    }
}

// The changes that set HQ and BW; throws for a plug-in without them.
std::vector<ParameterCourse> routeCourses(const ParameterSet& parameters, ParamValue hq,
                                          ParamValue bw)
{
    const ParameterEntry* hqParameter = parameters.find("HQ");
    const ParameterEntry* bwParameter = parameters.find("BW");
    if (!hqParameter || !bwParameter)
        throw ToolError("bench needs parameters titled \"HQ\" and \"BW\"");
    return {{hqParameter, {{0.0, hq}}}, {bwParameter, {{0.0, bw}}}};
}

double timeRoute(const std::shared_ptr<PluginModule>& module, const ClassEntry& audioClass,
                 int blockSize, ParamValue hq, ParamValue bw, const AudioBuffer& loop,
                 std::size_t frames)
{
    PluginInstance instance(module, audioClass);
    const ParameterSet parameters(instance.controller());
    const std::vector<ParameterCourse> courses = routeCourses(parameters, hq, bw);

    const ProcessingSetup setup{static_cast<int>(loop.channelCount()), kDefaultSampleRate,
                                blockSize, Steinberg::Vst::kRealtime};
    instance.startProcessing(setup);
    BlockProcessor processor(instance, setup);
    processor.flush(courses);
    processLoop(processor, loop, framesOf(kWarmUpSeconds), blockSize);
    double best = 0.0;
    for (int run = 0; run < kRuns; ++run)
    {
        const auto started = std::chrono::steady_clock::now();
        processLoop(processor, loop, frames, blockSize);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
        if (run == 0 || took.count() < best)
            best = took.count();
    }
    instance.stopProcessing();
    return best;
}

} // namespace

void runBench(const CommandLine& line)
{
    auto module = std::make_shared<PluginModule>(line.bundle());
    const ClassEntry& audioClass = module->audioClass(line.audioClass);
    // A module that cannot be timed is refused before the table begins.
    {
        const PluginInstance probe(module, audioClass);
        routeCourses(ParameterSet(probe.controller()), 0.0, 0.0);
    }
    std::printf("\"%s\": %g s of audio per run, best of %d, %.0f Hz, %d-sample blocks, through "
                "the VST 3 interface\n",
                audioClass.name.c_str(), line.benchSeconds, kRuns, kDefaultSampleRate,
                line.blockSize);
    std::printf("  %-6s %-4s %-4s %12s %14s %12s\n", "layout", "HQ", "BW", "time (ms)",
                "real-time x", "load (%)");
    const std::size_t frames = framesOf(line.benchSeconds);
    const double audioSeconds = static_cast<double>(frames) / kDefaultSampleRate;
    for (int channels : {1, 2})
    {
        const AudioBuffer loop = benchLoop(channels, line.blockSize);
        for (ParamValue hq : {0.0, 1.0})
            for (ParamValue bw : {0.0, 1.0})
            {
                const double seconds =
                    timeRoute(module, audioClass, line.blockSize, hq, bw, loop, frames);
                const double factor = audioSeconds / seconds;
                std::printf("  %-6s %-4s %-4s %12.2f %14.1f %12.3f\n",
                            channels == 1 ? "mono" : "stereo", hq > 0.5 ? "on" : "off",
                            bw > 0.5 ? "on" : "off", seconds * 1000.0, factor, 100.0 / factor);
            }
    }
}

} // namespace ferrovane::host
