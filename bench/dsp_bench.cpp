// Time per host-rate sample frame of each route, mono and stereo, in the
// production kernel and in the component through IAudioProcessor::process,
// on each instruction set, in blocks of 512 samples of noise; then the HQ
// routes through the component on the widest set at the block sizes hosts
// use, and the first block after each activation. Every timed block
// alternates with one block of the plain reference form on the same signal,
// so that each figure's ratio to the reference holds while the machine's
// speed drifts; the fastest block of each counts. After the runs tables give
// the figures and their ratios.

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

#include "arithmetic_floor.h"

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
constexpr int kHostBlocks[] = {32, 64, 128, 512, 4096};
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

std::vector<std::vector<float>> noise(int channels, int frames = kBlock)
{
    std::mt19937 random(1);
    std::uniform_real_distribution<float> sample(-1.0f, 1.0f);
    std::vector<std::vector<float>> signal(static_cast<std::size_t>(channels),
                                           std::vector<float>(static_cast<std::size_t>(frames)));
    for (auto& channel : signal)
        for (float& s : channel)
            s = sample(random);
    return signal;
}

// Seconds that f() takes.
template <typename F>
double timed(F&& f)
{
    const auto start = std::chrono::steady_clock::now();
    f();
    benchmark::ClobberMemory();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Runs block() once an iteration, each time after one reference block, and
// reports the fastest of each per frame and their ratio; block() gives the
// seconds of what it times.
void pairedWithReference(benchmark::State& state, Route route, int channels,
                         const std::function<double()>& block, int frames = kBlock)
{
    const auto input = noise(channels, frames);
    auto output = input;
    std::vector<ferrovane::reference::ChannelFilters> filters(static_cast<std::size_t>(channels));
    double fastestReference = 1e30;
    double fastest = 1e30;
    for (auto _ : state)
    {
        const double reference = timed(
            [&]
            {
                for (std::size_t c = 0; c < input.size(); ++c)
                    ferrovane::reference::processChannel(route.hq, route.bw, input[c].data(),
                                                         output[c].data(), frames, kGain,
                                                         filters[c]);
                benchmark::DoNotOptimize(output.data());
            });
        const double own = block();
        state.SetIterationTime(own);
        fastestReference = std::min(fastestReference, reference);
        fastest = std::min(fastest, own);
    }
    state.counters["ns_per_frame"] = fastest * 1e9 / frames;
    state.counters["reference_ns_per_frame"] = fastestReference * 1e9 / frames;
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
                            return timed(
                                [&]
                                {
                                    ferrovane::processRoute(route.hq, route.bw, routed, kBlock,
                                                            kGain);
                                    benchmark::DoNotOptimize(output.data());
                                });
                        });
}

// The component as a host runs it: set up and activated for blocks of a
// size, with the route's parameters sent in a first block.
class RunningEffect
{
public:
    RunningEffect(Route route, int channels, int frames)
        : object(QTZ_Effect::createInstance(nullptr))
        , effect(object)
        , processor(object)
        , buffers(channels, frames, Hosting::BufferLayout::kSeparate)
    {
        effect->initialize(host->unknownCast());
        SpeakerArrangement arrangement = channels == 1 ? SpeakerArr::kMono : SpeakerArr::kStereo;
        processor->setBusArrangements(&arrangement, 1, &arrangement, 1);
        ProcessSetup setup{kRealtime, kSample32, frames, 48000.0};
        processor->setupProcessing(setup);
        activate();
        const auto input = noise(channels, frames);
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
    }

    ~RunningEffect()
    {
        deactivate();
        effect->terminate();
        effect = nullptr;
        processor = nullptr;
        object->release();
    }

    void process()
    {
        processor->process(buffers.data());
        benchmark::DoNotOptimize(buffers.output(0));
    }

    void activate()
    {
        effect->setActive(true);
        processor->setProcessing(true);
    }

    void deactivate()
    {
        processor->setProcessing(false);
        effect->setActive(false);
    }

private:
    IPtr<Hosting::HostApplication> host = owned(new Hosting::HostApplication);
    FUnknown* object;
    FUnknownPtr<IComponent> effect;
    FUnknownPtr<IAudioProcessor> processor;
    Hosting::ProcessBuffers buffers;
};

void component(benchmark::State& state, Route route, int channels, InstructionSet set)
{
    if (!chooseSet(state, set))
        return;
    RunningEffect running(route, channels, kBlock);
    pairedWithReference(state, route, channels, [&] { return timed([&] { running.process(); }); });
}

// The arithmetic of the HQ wavefront alone, paired with the HQ reference.
void arithmeticFloor(benchmark::State& state, int channels, InstructionSet set)
{
    if (!ferrovane::instructionSetAvailable(set))
    {
        state.SkipWithError("not available on this processor");
        return;
    }
    pairedWithReference(
        state, kRoutes[2], channels,
        [&]
        { return timed([&] { ferrovane::bench::runArithmeticFloor(set, channels, kBlock); }); });
}

// The component on the widest set at one of the block sizes hosts use.
void hostBlocks(benchmark::State& state, Route route, int channels, int frames)
{
    ferrovane::useInstructionSet(ferrovane::widestInstructionSet());
    RunningEffect running(route, channels, frames);
    pairedWithReference(
        state, route, channels, [&] { return timed([&] { running.process(); }); }, frames);
}

// The first block after the host activates the component again, as after a
// transport start or a change of settings in most hosts.
void firstBlock(benchmark::State& state, Route route, int channels, int frames)
{
    ferrovane::useInstructionSet(ferrovane::widestInstructionSet());
    RunningEffect running(route, channels, frames);
    pairedWithReference(
        state, route, channels,
        [&]
        {
            running.deactivate();
            running.activate();
            return timed([&] { running.process(); });
        },
        frames);
}

std::string blockSuffix(const Route& route, int channels, int frames)
{
    return std::string(route.name) + "/" + layoutName(channels) + "/" + std::to_string(frames);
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
        std::printf("\nthe HQ kernel against its arithmetic alone (what the machine allows): ns "
                    "per frame, and each one's ratio to the reference\n");
        std::printf("%-7s %-7s %-8s %10s %7s %10s %7s %13s\n", "route", "layout", "set", "kernel",
                    "ratio", "floor", "ratio", "kernel/floor");
        for (const Route& route : kRoutes)
            for (int channels : {1, 2})
                for (InstructionSet set : ferrovane::kInstructionSets)
                {
                    const std::string setPrefix =
                        std::string(ferrovane::instructionSetName(set)) + "/";
                    const auto kernel = results.find("kernel/" + setPrefix + route.name + "/" +
                                                     layoutName(channels));
                    const auto floor = results.find("floor/" + setPrefix + layoutName(channels));
                    if (!route.hq || kernel == results.end() || floor == results.end())
                        continue;
                    const Figures& k = kernel->second;
                    const Figures& f = floor->second;
                    std::printf("%-7s %-7s %-8s %10.1f %7.3f %10.1f %7.3f %13.2f\n", route.name,
                                layoutName(channels), ferrovane::instructionSetName(set),
                                k.nanoseconds, k.nanoseconds / k.reference, f.nanoseconds,
                                f.nanoseconds / f.reference, k.nanoseconds / f.nanoseconds);
                }
        std::printf("\nthe component on %s by block size: ns per frame and the ratio to the "
                    "reference, in steady blocks and in the first block after activation\n",
                    ferrovane::instructionSetName(ferrovane::widestInstructionSet()));
        std::printf("%-7s %-7s %6s %10s %7s %10s %7s %12s\n", "route", "layout", "block", "steady",
                    "ratio", "first", "ratio", "first/steady");
        for (const Route& route : kRoutes)
            for (int channels : {1, 2})
                for (int frames : kHostBlocks)
                {
                    const std::string suffix = blockSuffix(route, channels, frames);
                    const auto steady = results.find("blocks/" + suffix);
                    const auto first = results.find("first/" + suffix);
                    if (steady == results.end() || first == results.end())
                        continue;
                    const Figures& b = steady->second;
                    const Figures& f = first->second;
                    std::printf("%-7s %-7s %6d %10.1f %7.3f %10.1f %7.3f %12.2f\n", route.name,
                                layoutName(channels), frames, b.nanoseconds,
                                b.nanoseconds / b.reference, f.nanoseconds,
                                f.nanoseconds / f.reference, f.nanoseconds / b.nanoseconds);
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
    for (int channels : {1, 2})
        for (InstructionSet set : ferrovane::kInstructionSets)
            benchmark::RegisterBenchmark((std::string("floor/") +
                                          ferrovane::instructionSetName(set) + "/" +
                                          layoutName(channels))
                                             .c_str(),
                                         arithmeticFloor, channels, set)
                ->UseManualTime()
                ->Unit(benchmark::kMicrosecond);
    for (const Route& route : kRoutes)
        for (int channels : {1, 2})
            for (int frames : kHostBlocks)
            {
                if (!route.hq)
                    continue;
                const std::string suffix = blockSuffix(route, channels, frames);
                benchmark::RegisterBenchmark(("blocks/" + suffix).c_str(), hostBlocks, route,
                                             channels, frames)
                    ->UseManualTime()
                    ->Unit(benchmark::kMicrosecond);
                benchmark::RegisterBenchmark(("first/" + suffix).c_str(), firstBlock, route,
                                             channels, frames)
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
