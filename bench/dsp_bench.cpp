// Time per host-rate sample frame of each route, mono and stereo, in the
// production kernel and in the component through IAudioProcessor::process,
// on each instruction set, in blocks of 512 samples of noise. Every timed
// block alternates with one block of the plain reference form on the same
// signal, so that each figure's ratio to the reference holds while the
// machine's speed drifts; the fastest block of each counts. After the runs a
// table gives the figures and their ratios.

#include "component/qtz_effect.h"
#include "dsp/channel_routes.h"
#include "dsp/drive_gain.h"
#include "dsp/instruction_set.h"
#include "parameter_ids.h"

#include "base/smartpointer.h"
#include "hosting/hostapplication.h"
#include "hosting/parameterchanges.h"
#include "hosting/processbuffers.h"
#include "reference/reference_block.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>

#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace
{

using namespace Steinberg;
using namespace Steinberg::Vst;
using ferrovane::InstructionSet;

constexpr int kBlock = 512;
const double kGain = ferrovane::driveGainFromDrive(0.8);

struct Route
{
    const char* name;
    bool hq;
    bool bw;
};
constexpr Route kRoutes[] = {
    {"Base", false, false}, {"BaseBW", false, true}, {"HQ", true, false}, {"HQBW", true, true}};

const char* layoutName(int channels)
{
    return channels == 1 ? "mono" : "stereo";
}

std::vector<std::vector<float>> noise(int channels)
{
    std::mt19937 random(1);
    std::uniform_real_distribution<float> sample(-1.0f, 1.0f);
    std::vector<std::vector<float>> signal(static_cast<std::size_t>(channels),
                                           std::vector<float>(kBlock));
    for (auto& channel : signal)
        for (float& s : channel)
            s = sample(random);
    return signal;
}

// Runs block() once an iteration, each time after one reference block, and
// reports the fastest of each per frame and their ratio.
void pairedWithReference(benchmark::State& state, Route route, int channels,
                         const std::function<void()>& block)
{
    using Clock = std::chrono::steady_clock;
    const auto input = noise(channels);
    auto output = input;
    std::vector<ferrovane::reference::ChannelFilters> filters(static_cast<std::size_t>(channels));
    double fastestReference = 1e30;
    double fastest = 1e30;
    for (auto _ : state)
    {
        const auto start = Clock::now();
        for (std::size_t c = 0; c < input.size(); ++c)
            ferrovane::reference::processChannel(route.hq, route.bw, input[c].data(),
                                                 output[c].data(), kBlock, kGain, filters[c]);
        benchmark::DoNotOptimize(output.data());
        benchmark::ClobberMemory();
        const auto middle = Clock::now();
        block();
        benchmark::ClobberMemory();
        const std::chrono::duration<double> reference = middle - start;
        const std::chrono::duration<double> own = Clock::now() - middle;
        state.SetIterationTime(own.count());
        fastestReference = std::min(fastestReference, reference.count());
        fastest = std::min(fastest, own.count());
    }
    state.counters["ns_per_frame"] = fastest * 1e9 / kBlock;
    state.counters["reference_ns_per_frame"] = fastestReference * 1e9 / kBlock;
    state.counters["of_reference"] = fastest / fastestReference;
}

bool chooseSet(benchmark::State& state, InstructionSet set)
{
    if (ferrovane::useInstructionSet(set))
        return true;
    state.SkipWithError("not available on this processor");
    return false;
}

void kernel(benchmark::State& state, Route route, int channels, InstructionSet set)
{
    if (!chooseSet(state, set))
        return;
    const auto input = noise(channels);
    auto output = input;
    std::vector<ferrovane::ChannelFilters> filters(static_cast<std::size_t>(channels));
    std::vector<ferrovane::RouteChannel> routed;
    for (std::size_t c = 0; c < input.size(); ++c)
        routed.push_back({input[c].data(), output[c].data(), &filters[c]});
    pairedWithReference(state, route, channels,
                        [&]
                        {
                            ferrovane::processRoute(route.hq, route.bw, routed, kBlock, kGain);
                            benchmark::DoNotOptimize(output.data());
                        });
}

// The component as a host runs it: set up, activated, one process call a block.
void component(benchmark::State& state, Route route, int channels, InstructionSet set)
{
    if (!chooseSet(state, set))
        return;
    IPtr<Hosting::HostApplication> host = owned(new Hosting::HostApplication);
    FUnknown* object = QTZ_Effect::createInstance(nullptr);
    {
        FUnknownPtr<IComponent> effect(object);
        FUnknownPtr<IAudioProcessor> processor(object);
        effect->initialize(host->unknownCast());
        SpeakerArrangement arrangement = channels == 1 ? SpeakerArr::kMono : SpeakerArr::kStereo;
        processor->setBusArrangements(&arrangement, 1, &arrangement, 1);
        ProcessSetup setup{kRealtime, kSample32, kBlock, 48000.0};
        processor->setupProcessing(setup);
        effect->setActive(true);
        processor->setProcessing(true);

        Hosting::ProcessBuffers buffers(channels, kBlock, Hosting::BufferLayout::kSeparate);
        const auto input = noise(channels);
        for (int c = 0; c < channels; ++c)
            std::copy(input[c].begin(), input[c].end(), buffers.input(c));
        Hosting::ParameterChanges changes;
        changes.addChange(kDriveId, 0, 0.8);
        changes.addChange(kHQId, 0, route.hq ? 1.0 : 0.0);
        changes.addChange(kBWId, 0, route.bw ? 1.0 : 0.0);
        ProcessData& data = buffers.data();
        data.inputParameterChanges = &changes;
        processor->process(data);
        data.inputParameterChanges = nullptr;

        pairedWithReference(state, route, channels,
                            [&]
                            {
                                processor->process(data);
                                benchmark::DoNotOptimize(buffers.output(0));
                            });
        processor->setProcessing(false);
        effect->setActive(false);
        effect->terminate();
    }
    object->release();
}

// Prints the usual lines, then each route's figures against its reference.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        // Of several repetitions, the one whose blocks ran fastest.
        for (const Run& run : runs)
        {
            if (run.error_occurred || run.run_type != Run::RT_Iteration)
                continue;
            const Figures figures{run.counters.at("ns_per_frame"),
                                  run.counters.at("reference_ns_per_frame")};
            const auto [entry, added] = results.try_emplace(run.run_name.function_name, figures);
            if (!added && figures.nanoseconds < entry->second.nanoseconds)
                entry->second = figures;
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\nns per frame (all channels of one sample), each with the reference's "
                    "time next to it and the ratio\n");
        std::printf("%-7s %-7s %-8s %10s %10s %7s %10s %10s %7s\n", "route", "layout", "set",
                    "kernel", "reference", "ratio", "component", "reference", "ratio");
        for (const Route& route : kRoutes)
            for (int channels : {1, 2})
                for (InstructionSet set : ferrovane::kInstructionSets)
                {
                    const std::string suffix = std::string(ferrovane::instructionSetName(set)) +
                                               "/" + route.name + "/" + layoutName(channels);
                    const auto kernel = results.find("kernel/" + suffix);
                    const auto component = results.find("component/" + suffix);
                    if (kernel == results.end() || component == results.end())
                        continue;
                    const Figures& k = kernel->second;
                    const Figures& c = component->second;
                    std::printf("%-7s %-7s %-8s %10.1f %10.1f %7.3f %10.1f %10.1f %7.3f\n",
                                route.name, layoutName(channels),
                                ferrovane::instructionSetName(set), k.nanoseconds, k.reference,
                                k.nanoseconds / k.reference, c.nanoseconds, c.reference,
                                c.nanoseconds / c.reference);
                }
    }

private:
    struct Figures
    {
        double nanoseconds; // per frame, the fastest block
        double reference;   // per frame, the fastest reference block beside it
    };
    std::map<std::string, Figures> results;
};

void registerAll()
{
    for (const Route& route : kRoutes)
        for (int channels : {1, 2})
            for (InstructionSet set : ferrovane::kInstructionSets)
            {
                const std::string suffix = std::string(ferrovane::instructionSetName(set)) + "/" +
                                           route.name + "/" + layoutName(channels);
                benchmark::RegisterBenchmark(("kernel/" + suffix).c_str(), kernel, route, channels,
                                             set)
                    ->UseManualTime()
                    ->Unit(benchmark::kMicrosecond);
                benchmark::RegisterBenchmark(("component/" + suffix).c_str(), component, route,
                                             channels, set)
                    ->UseManualTime()
                    ->Unit(benchmark::kMicrosecond);
            }
}

} // namespace

int main(int argc, char** argv)
{
    registerAll();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
