#include "commands.h"

#include "block_processor.h"
#include "default_signal.h"
#include "tool_error.h"

#include "dsp/channel_routes.h"
#include "dsp/instruction_set.h"
#include "reference/reference_block.h"

#include <chrono>
#include <cstdio>

namespace ferrovane::host
{

using Steinberg::Vst::ParamValue;

namespace
{

constexpr double kSampleRate = 48000.0;
constexpr double kWarmUpSeconds = 0.25;
// The best of a few runs: the least disturbed by the rest of the machine.
constexpr int kRuns = 3;

// The built-in signal, repeated or cut to the wanted length, mono or stereo.
AudioBuffer benchSignal(int channels, double seconds)
{
    const AudioBuffer source = defaultSignal();
    const auto frames = static_cast<std::size_t>(seconds * kSampleRate);
    AudioBuffer audio;
    audio.sampleRate = kSampleRate;
    audio.channels.assign(static_cast<std::size_t>(channels), std::vector<float>(frames));
    for (std::size_t c = 0; c < audio.channels.size(); ++c)
        for (std::size_t i = 0; i < frames; ++i)
            audio.channels[c][i] = source.channels[c][i % source.frameCount()];
    return audio;
}

double timeRoute(const std::shared_ptr<PluginModule>& module, int channels, int blockSize,
                 ParamValue hq, ParamValue bw, const AudioBuffer& signal, const AudioBuffer& warmUp)
{
    PluginInstance instance(module);
    const ParameterSet parameters(instance.controller());
    const ParameterEntry* hqParameter = parameters.find("HQ");
    const ParameterEntry* bwParameter = parameters.find("BW");
    if (!hqParameter || !bwParameter)
        throw ToolError("bench needs parameters titled \"HQ\" and \"BW\"");
    const std::vector<ParameterCourse> courses{{hqParameter, {{0.0, hq}}},
                                               {bwParameter, {{0.0, bw}}}};

    const ProcessingSetup setup{channels, kSampleRate, blockSize, Steinberg::Vst::kRealtime};
    instance.startProcessing(setup);
    BlockProcessor processor(instance, setup);
    processor.flush(courses);
    AudioBuffer output;
    processor.run(warmUp, output, {});
    double best = 0.0;
    for (int run = 0; run < kRuns; ++run)
    {
        const auto started = std::chrono::steady_clock::now();
        processor.run(signal, output, {});
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
        if (run == 0 || took.count() < best)
            best = took.count();
    }
    instance.stopProcessing();
    return best;
}

// The best of kRuns timings of work, in seconds.
template <typename Work>
double bestOf(Work&& work)
{
    double best = 0.0;
    for (int run = 0; run < kRuns; ++run)
    {
        const auto started = std::chrono::steady_clock::now();
        work();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
        if (run == 0 || took.count() < best)
            best = took.count();
    }
    return best;
}

// The HQ routes of this host's own copy of the plug-in's kernel on each
// instruction set, against the plain reference form, both timed here (the
// bundle's kernel cannot be chosen from outside; it takes the widest set).
void benchKernels(const AudioBuffer& signal, int blockSize)
{
    const int channels = static_cast<int>(signal.channels.size());
    const auto frames = static_cast<int>(signal.frameCount());
    std::vector<std::vector<float>> output = signal.channels;
    for (bool bw : {false, true})
    {
        const double reference = bestOf(
            [&]
            {
                std::vector<reference::ChannelFilters> filters(signal.channels.size());
                for (int start = 0; start < frames; start += blockSize)
                    for (std::size_t c = 0; c < filters.size(); ++c)
                        reference::processChannel(
                            true, bw, &signal.channels[c][start], &output[c][start],
                            std::min(blockSize, frames - start), 1.0, filters[c]);
            });
        for (InstructionSet set : kInstructionSets)
        {
            if (!useInstructionSet(set))
                continue;
            const double seconds = bestOf(
                [&]
                {
                    std::vector<ChannelFilters> filters(signal.channels.size());
                    std::vector<RouteChannel> routed(signal.channels.size());
                    for (int start = 0; start < frames; start += blockSize)
                    {
                        for (std::size_t c = 0; c < routed.size(); ++c)
                            routed[c] = {&signal.channels[c][start], &output[c][start],
                                         &filters[c]};
                        processRoute(true, bw, routed, std::min(blockSize, frames - start), 1.0);
                    }
                });
            std::printf("  %-6s %-4s %-8s %12.2f %14.3f\n", channels == 1 ? "mono" : "stereo",
                        bw ? "on" : "off", instructionSetName(set), seconds * 1000.0,
                        seconds / reference);
        }
    }
}

} // namespace

void runBench(const CommandLine& line)
{
    auto module = std::make_shared<PluginModule>(line.bundle());
    std::printf("\"%s\": %.1f s of audio per run, best of %d, %.0f Hz, %d-sample blocks, through "
                "the VST 3 interface\n",
                module->audioModuleClass().name.c_str(), line.benchSeconds, kRuns, kSampleRate,
                line.blockSize);
    std::printf("  %-6s %-4s %-4s %12s %14s %12s\n", "layout", "HQ", "BW", "time (ms)",
                "real-time x", "load (%)");
    for (int channels : {1, 2})
    {
        const AudioBuffer signal = benchSignal(channels, line.benchSeconds);
        const AudioBuffer warmUp = benchSignal(channels, kWarmUpSeconds);
        for (ParamValue hq : {0.0, 1.0})
            for (ParamValue bw : {0.0, 1.0})
            {
                const double seconds =
                    timeRoute(module, channels, line.blockSize, hq, bw, signal, warmUp);
                const double factor = signal.seconds() / seconds;
                std::printf("  %-6s %-4s %-4s %12.2f %14.1f %12.3f\n",
                            channels == 1 ? "mono" : "stereo", hq > 0.5 ? "on" : "off",
                            bw > 0.5 ? "on" : "off", seconds * 1000.0, factor, 100.0 / factor);
            }
    }

    const InstructionSet widest = activeInstructionSet();
    std::printf("HQ routes of the kernel on each instruction set (the plug-in uses %s here), "
                "against the reference form timed in this run\n",
                instructionSetName(widest));
    std::printf("  %-6s %-4s %-8s %12s %14s\n", "layout", "BW", "set", "time (ms)", "of reference");
    for (int channels : {1, 2})
        benchKernels(benchSignal(channels, line.benchSeconds), line.blockSize);
    useInstructionSet(widest);
}

} // namespace ferrovane::host
