// Time per host-rate sample frame of each route, mono and stereo: the plain
// reference form, the production kernel on each instruction set, and the
// component through IAudioProcessor::process on each instruction set, all in
// blocks of 512 samples of noise. After the runs a table gives each figure's
// ratio to the reference measured in the same run (the fastest of the
// repetitions that --benchmark_repetitions asks for).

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

void perFrame(benchmark::State& state)
{
    state.counters["per_frame"] = benchmark::Counter(
        kBlock, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void reference(benchmark::State& state, Route route, int channels)
{
    const auto input = noise(channels);
    auto output = input;
    std::vector<ferrovane::reference::ChannelFilters> filters(static_cast<std::size_t>(channels));
    for (auto _ : state)
    {
        for (std::size_t c = 0; c < input.size(); ++c)
            ferrovane::reference::processChannel(route.hq, route.bw, input[c].data(),
                                                 output[c].data(), kBlock, kGain, filters[c]);
        benchmark::DoNotOptimize(output.data());
        benchmark::ClobberMemory();
    }
    perFrame(state);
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
    for (auto _ : state)
    {
        ferrovane::processRoute(route.hq, route.bw, routed, kBlock, kGain);
        benchmark::DoNotOptimize(output.data());
        benchmark::ClobberMemory();
    }
    perFrame(state);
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

        for (auto _ : state)
        {
            processor->process(data);
            benchmark::DoNotOptimize(buffers.output(0));
            benchmark::ClobberMemory();
        }
        processor->setProcessing(false);
        effect->setActive(false);
        effect->terminate();
    }
    object->release();
    perFrame(state);
}

// Prints the usual lines, then each route's figures against its reference.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        // The fastest repetition: the one least disturbed by the rest of the machine.
        for (const Run& run : runs)
        {
            if (run.error_occurred || run.run_type != Run::RT_Iteration)
                continue;
            const double nanoseconds = run.GetAdjustedRealTime() * 1e9 /
                                       benchmark::GetTimeUnitMultiplier(run.time_unit) / kBlock;
            const auto [entry, added] =
                nanosecondsPerFrame.try_emplace(run.benchmark_name(), nanoseconds);
            if (!added && nanoseconds < entry->second)
                entry->second = nanoseconds;
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf(
            "\nns per frame (all channels of one sample), and the ratio to the reference\n");
        std::printf("%-7s %-7s %-8s %12s %12s %7s %12s %7s\n", "route", "layout", "set",
                    "reference", "kernel", "ratio", "component", "ratio");
        for (const Route& route : kRoutes)
            for (int channels : {1, 2})
            {
                const std::string suffix =
                    std::string("/") + route.name + "/" + layoutName(channels);
                const double ref = find("reference" + suffix);
                for (InstructionSet set : ferrovane::kInstructionSets)
                {
                    const std::string name = ferrovane::instructionSetName(set);
                    const double k = find("kernel/" + name + suffix);
                    const double p = find("component/" + name + suffix);
                    if (k <= 0.0 && p <= 0.0)
                        continue;
                    std::printf("%-7s %-7s %-8s %12.1f %12.1f %7.3f %12.1f %7.3f\n", route.name,
                                layoutName(channels), name.c_str(), ref, k, k / ref, p, p / ref);
                }
            }
    }

private:
    double find(const std::string& name) const
    {
        const auto found = nanosecondsPerFrame.find(name);
        return found == nanosecondsPerFrame.end() ? 0.0 : found->second;
    }

    std::map<std::string, double> nanosecondsPerFrame;
};

void registerAll()
{
    for (const Route& route : kRoutes)
        for (int channels : {1, 2})
        {
            const std::string suffix = std::string("/") + route.name + "/" + layoutName(channels);
            benchmark::RegisterBenchmark(("reference" + suffix).c_str(), reference, route, channels)
                ->Unit(benchmark::kMicrosecond);
            for (InstructionSet set : ferrovane::kInstructionSets)
            {
                const std::string name = ferrovane::instructionSetName(set);
                benchmark::RegisterBenchmark(("kernel/" + name + suffix).c_str(), kernel, route,
                                             channels, set)
                    ->Unit(benchmark::kMicrosecond);
                benchmark::RegisterBenchmark(("component/" + name + suffix).c_str(), component,
                                             route, channels, set)
                    ->Unit(benchmark::kMicrosecond);
            }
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
