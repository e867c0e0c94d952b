#include "commands/commands.h"

#include "audio/default_sample_rate.h"
#include "audio/default_signal.h"
#include "command_line/tool_error.h"
#include "plugin/block_processor.h"

#include <chrono>
#include <cstdio>

namespace ferrovane::host
{

using Steinberg::Vst::ParamValue;

namespace
{

constexpr double kWarmUpSeconds = 0.25;
// The best of a few runs: the least disturbed by the rest of the machine.
constexpr int kRuns = 3;

// The built-in signal, repeated or cut to the wanted length, mono or stereo.
AudioBuffer benchSignal(int channels, double seconds)
{
    const AudioBuffer source = defaultSignal();
    const auto frames = static_cast<std::size_t>(seconds * kDefaultSampleRate);
    AudioBuffer audio;
    audio.sampleRate = kDefaultSampleRate;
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

    const ProcessingSetup setup{channels, kDefaultSampleRate, blockSize, Steinberg::Vst::kRealtime};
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

} // namespace

void runBench(const CommandLine& line)
{
    auto module = std::make_shared<PluginModule>(line.bundle());
    std::printf("\"%s\": %.1f s of audio per run, best of %d, %.0f Hz, %d-sample blocks, through "
                "the VST 3 interface\n",
                module->audioModuleClass().name.c_str(), line.benchSeconds, kRuns,
                kDefaultSampleRate, line.blockSize);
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
}

} // namespace ferrovane::host
