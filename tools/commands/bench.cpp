#include "commands/commands.h"

#include "plugin/block_processor.h"
#include "audio/default_signal.h"
#include "command_line/tool_error.h"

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

// Seconds that the HQ route on the active instruction set and the reference
// form took over the whole signal, block by block in turn, so that both see
// the machine alike; the best of kRuns for each.
struct KernelTimes
{
    double kernel;
    double reference;
};

KernelTimes timeKernel(const AudioBuffer& signal, int blockSize, bool bw)
{
    using Clock = std::chrono::steady_clock;
    const auto frames = static_cast<int>(signal.frameCount());
    std::vector<std::vector<float>> output = signal.channels;
    KernelTimes best{};
    for (int run = 0; run < kRuns; ++run)
    {
        std::vector<ChannelFilters> filters(signal.channels.size());
        std::vector<reference::ChannelFilters> referenceFilters(signal.channels.size());
        std::vector<RouteChannel> routed(signal.channels.size());
        KernelTimes took{};
        for (int start = 0; start < frames; start += blockSize)
        {
            const int n = std::min(blockSize, frames - start);
            const auto started = Clock::now();
            for (std::size_t c = 0; c < routed.size(); ++c)
                reference::processChannel(true, bw, &signal.channels[c][start], &output[c][start],
                                          n, 1.0, referenceFilters[c]);
            const auto between = Clock::now();
            for (std::size_t c = 0; c < routed.size(); ++c)
                routed[c] = {&signal.channels[c][start], &output[c][start], &filters[c]};
            processRoute(true, bw, routed, n, 1.0);
            const std::chrono::duration<double> reference = between - started;
            const std::chrono::duration<double> kernel = Clock::now() - between;
            took.reference += reference.count();
            took.kernel += kernel.count();
        }
        if (run == 0 || took.kernel < best.kernel)
            best.kernel = took.kernel;
        if (run == 0 || took.reference < best.reference)
            best.reference = took.reference;
    }
    return best;
}

// The HQ routes of this host's own copy of the plug-in's kernel on each
// instruction set, against the plain reference form (the bundle's kernel
// cannot be chosen from outside; it takes the widest set).
void benchKernels(const AudioBuffer& signal, int blockSize)
{
    const int channels = static_cast<int>(signal.channels.size());
    for (bool bw : {false, true})
        for (InstructionSet set : kInstructionSets)
        {
            if (!useInstructionSet(set))
                continue;
            const KernelTimes times = timeKernel(signal, blockSize, bw);
            std::printf("  %-6s %-4s %-8s %12.2f %14.3f\n", channels == 1 ? "mono" : "stereo",
                        bw ? "on" : "off", instructionSetName(set), times.kernel * 1000.0,
                        times.kernel / times.reference);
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
                "against the reference form timed block by block beside it\n",
                instructionSetName(widest));
    std::printf("  %-6s %-4s %-8s %12s %14s\n", "layout", "BW", "set", "time (ms)", "of reference");
    for (int channels : {1, 2})
        benchKernels(benchSignal(channels, line.benchSeconds), line.blockSize);
    useInstructionSet(widest);
}

} // namespace ferrovane::host
