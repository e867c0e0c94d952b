// Time per host-rate sample frame of each route, mono and stereo, in the
// production kernel and in the component through IAudioProcessor::process,
// on each instruction set, in blocks of 512 samples of noise; the HQ kernel
// on each set at the block sizes hosts use, on loud and on quiet noise; then
// the HQ routes through the component on the widest set at those block
// sizes, and the first block after each activation. Every timed block
// alternates with one block of the plain reference form on the same signal,
// so that each figure's ratio to the reference holds while the machine's
// speed drifts; the fastest block of each counts. The processor's own
// latencies give the floors beside the kernel's figures. After the runs
// tables give the figures and their ratios.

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
#include "machine_latency.h"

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

// Kernels of the routes without HQ are registered only at this size, and printRoutes looks kernel
// figures up under it. It therefore has to remain one of kKernelBlocks, or the first table loses
// its rows.
constexpr int kBlock = 512;
// Both registerAll and printHostBlocks walk this list, so a size added here is measured and
// printed without further change.
constexpr int kHostBlocks[] = {1, 32, 64, 128, 512, 4096};
constexpr int kKernelBlocks[] = {1, 32, 128, 512, 4096};

// Loud is full-scale noise; quiet is the same 60 dB down, where the first
// sections of both filters often come near zero.
struct Material
{
    const char* name;
    float level;
};
constexpr Material kLoud{"loud", 1.0f};
constexpr Material kQuiet{"quiet", 0.001f};
// The reference and the kernel take this gain directly, while RunningEffect sends the same 0.8 as
// a parameter. The two values have to change together, or the component is compared with a
// reference at another drive.
const double kGain = ferrovane::driveGainFromDrive(0.8);

struct Route
{
    const char* name;
    bool hq;
    bool bw;
};
// The order matters: arithmeticFloor takes element 2 as the HQ route for its reference. The names
// become part of the benchmark names under which the reporter finds its results.
constexpr Route kRoutes[] = {
    {"Base", false, false}, {"BaseBW", false, true}, {"HQ", true, false}, {"HQBW", true, true}};

const char* layoutName(int channels)
{
    return channels == 1 ? "mono" : "stereo";
}

// The generator starts from the same seed on each call, so equal arguments give equal samples. The
// kernel, the component and the reference rely on this: each calls noise for itself and still
// works on the same signal. The channels are filled one after the other from one generator, so the
// second continues the sequence and differs from the first.
std::vector<std::vector<float>> noise(int channels, int frames = kBlock, float level = 1.0f)
{
    std::mt19937 random(1);
    std::uniform_real_distribution<float> sample(-1.0f, 1.0f);
    std::vector<std::vector<float>> signal(static_cast<std::size_t>(channels),
                                           std::vector<float>(static_cast<std::size_t>(frames)));
    for (auto& channel : signal)
        for (float& s : channel)
            s = level * sample(random);
    return signal;
}

// Seconds that f() takes.
template <typename F>
double timed(F&& f)
{
    const auto start = std::chrono::steady_clock::now();
    f();
    // Makes the compiler treat memory as read here, so that stores made by f() are not put off
    // past the second reading of the clock.
    benchmark::ClobberMemory();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Runs block() once an iteration, each time after one reference block, and
// reports the fastest of each per frame and their ratio; block() gives the
// seconds of what it times.
void pairedWithReference(benchmark::State& state, Route route, int channels,
                         const std::function<double()>& block, int frames = kBlock,
                         Material material = kLoud)
{
    // Builds the signal again rather than taking it from the caller; the fixed seed makes it the
    // one the caller's block works on, provided that frames and level agree.
    const auto input = noise(channels, frames, material.level);
    auto output = input;
    // The filters live outside the loop, so the reference carries its state from block to block,
    // as the measured code does.
    std::vector<ferrovane::reference::ChannelFilters> filters(static_cast<std::size_t>(channels));
    // Larger than any block's time, so the first iteration replaces both values.
    double fastestReference = 1e30;
    double fastest = 1e30;
    for (auto _ : state)
    {
        // The reference runs directly before the block in each iteration, so both see nearly the
        // same clock speed. Its time is kept apart and does not enter the iteration time.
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
        // The benchmarks are registered with UseManualTime, so the library sets its iteration
        // count by this value alone and leaves out the reference and any preparation inside
        // block().
        state.SetIterationTime(own);
        fastestReference = std::min(fastestReference, reference);
        fastest = std::min(fastest, own);
    }
    // Seconds for a block become nanoseconds for a frame: a fastest block of 5.12 microseconds at
    // 512 frames gives 5.12e-6 * 1e9 / 512 = 10. A frame covers all channels, so stereo is not
    // halved. ReportRuns reads this counter and the next by name.
    state.counters["ns_per_frame"] = fastest * 1e9 / frames;
    state.counters["reference_ns_per_frame"] = fastestReference * 1e9 / frames;
    // Below 1 the measured code is faster than the reference. The two minima may come from
    // different iterations.
    state.counters["of_reference"] = fastest / fastestReference;
}

// On false the run is already marked as an error, and the caller has to return before it enters
// the timing loop. ReportRuns passes over such runs, so the set's rows are left out of the tables.
bool chooseSet(benchmark::State& state, InstructionSet set)
{
    if (ferrovane::useInstructionSet(set))
        return true;
    state.SkipWithError("not available on this processor");
    return false;
}

void kernel(benchmark::State& state, Route route, int channels, InstructionSet set, int frames,
            Material material)
{
    if (!chooseSet(state, set))
        return;
    // The same arguments go to pairedWithReference below, which thereby gets an identical input
    // for the reference.
    const auto input = noise(channels, frames, material.level);
    auto output = input;
    std::vector<ferrovane::ChannelFilters> filters(static_cast<std::size_t>(channels));
    std::vector<ferrovane::RouteChannel> routed;
    // Each entry holds raw pointers into input, output and filters. These vectors must keep their
    // size and outlive the loop, since a reallocation would leave the entries dangling.
    for (std::size_t c = 0; c < input.size(); ++c)
        routed.push_back({input[c].data(), output[c].data(), &filters[c]});
    pairedWithReference(
        state, route, channels,
        [&]
        {
            // Only the call of the route is timed. The filters keep their state between
            // iterations, so blocks after the first continue a running signal, although the input
            // itself repeats.
            return timed(
                [&]
                {
                    ferrovane::processRoute(route.hq, route.bw, routed, frames, kGain);
                    benchmark::DoNotOptimize(output.data());
                });
        },
        frames, material);
}

// The component as a host runs it: set up and activated for blocks of a
// size, with the route's parameters sent in a first block.
class RunningEffect
{
public:
    // Follows the order VST 3 asks of a host: initialize, bus arrangements, setupProcessing while
    // inactive, then activation. It ends with one untimed block that delivers the parameters, so
    // that later calls of process() run with the route already chosen.
    RunningEffect(Route route, int channels, int frames)
        : object(QTZ_Effect::createInstance(nullptr))
        , effect(object)
        , processor(object)
        , buffers(channels, frames, Hosting::BufferLayout::kSeparate)
    {
        effect->initialize(host->unknownCast());
        SpeakerArrangement arrangement = channels == 1 ? SpeakerArr::kMono : SpeakerArr::kStereo;
        processor->setBusArrangements(&arrangement, 1, &arrangement, 1);
        // The block size is given as the maximum the component must expect, and the buffers are
        // made for the same number of frames.
        ProcessSetup setup{kRealtime, kSample32, frames, 48000.0};
        processor->setupProcessing(setup);
        activate();
        // Full-scale noise from the default level, equal to the kLoud input that
        // pairedWithReference makes by default. It is written once, and each later block reads the
        // same samples.
        const auto input = noise(channels, frames);
        for (int c = 0; c < channels; ++c)
            std::copy(input[c].begin(), input[c].end(), buffers.input(c));
        // Parameters travel as normalized values at sample offset 0, so they apply from the start
        // of this block. The switches are 1.0 for on and 0.0 for off.
        Hosting::ParameterChanges changes;
        changes.addChange(kDriveId, 0, 0.8);
        changes.addChange(kHQId, 0, route.hq ? 1.0 : 0.0);
        changes.addChange(kBWId, 0, route.bw ? 1.0 : 0.0);
        ProcessData& data = buffers.data();
        data.inputParameterChanges = &changes;
        processor->process(data);
        // The list of changes is local to the constructor. Without this line the next block would
        // follow a dangling pointer; it also keeps timed blocks free of parameter changes.
        data.inputParameterChanges = nullptr;
    }

    // Undoes the constructor in reverse. The two interface pointers give up their references
    // before the one held by the raw pointer is released by hand.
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
        // Marks the output pointer as used, so the result of the call counts as needed.
        benchmark::DoNotOptimize(buffers.output(0));
    }

    // The component has to be active before processing is switched on; deactivate() takes the same
    // two steps in the opposite order. firstBlock calls the pair again and again on one instance.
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
    // Declared first, and so destroyed last: the host context given to initialize() still exists
    // while the destructor terminates and releases the component.
    IPtr<Hosting::HostApplication> host = owned(new Hosting::HostApplication);
    // A raw pointer that holds the reference from createInstance; the destructor gives it back. It
    // must stand before effect and processor, which are initialized from it in the order of
    // declaration.
    FUnknown* object;
    FUnknownPtr<IComponent> effect;
    FUnknownPtr<IAudioProcessor> processor;
    Hosting::ProcessBuffers buffers;
};

void component(benchmark::State& state, Route route, int channels, InstructionSet set)
{
    if (!chooseSet(state, set))
        return;
    // Built after the set is chosen, so that setup and the parameter block run with that set as
    // well. Construction is outside the timing.
    RunningEffect running(route, channels, kBlock);
    // Leaves frames and material at their defaults, 512 samples of loud noise, which match what
    // RunningEffect was built with.
    pairedWithReference(state, route, channels, [&] { return timed([&] { running.process(); }); });
}

// The arithmetic of the HQ wavefront alone, paired with the HQ reference.
void arithmeticFloor(benchmark::State& state, int channels, InstructionSet set)
{
    // Only asks whether the set exists and does not select it, because runArithmeticFloor takes
    // the set as an argument. The check also keeps a call that would return false at once from
    // being timed as a very fast block.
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
    // Kernel and component runs may have selected a narrower set before, so the widest is chosen
    // again here.
    ferrovane::useInstructionSet(ferrovane::widestInstructionSet());
    RunningEffect running(route, channels, frames);
    // The frame count is passed on explicitly. Left at its default, the reference would run 512
    // frames and the division per frame would be wrong for other sizes.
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
            // The restart happens in each iteration but outside timed(), so its own cost is not
            // counted, only what it adds to the following block. The reference is not restarted,
            // so the ratio compares a first block with a steady reference.
            running.deactivate();
            running.activate();
            return timed([&] { running.process(); });
        },
        frames);
}

// One dependent chain of the kind: its time per link.
void chainLatency(benchmark::State& state, InstructionSet set, ferrovane::bench::Chain chain)
{
    // 65536 is a multiple of the 64 and the 16 operations that the chains unroll, so the count run
    // equals the count divided by below: 1024 rounds of 64, or 4096 of 16.
    constexpr long kLinks = 1 << 16;
    if (!ferrovane::instructionSetAvailable(set))
    {
        state.SkipWithError("not available on this processor");
        return;
    }
    double fastest = 1e30;
    for (auto _ : state)
    {
        const double seconds = timed([&] { ferrovane::bench::runChain(set, chain, kLinks); });
        state.SetIterationTime(seconds);
        fastest = std::min(fastest, seconds);
    }
    // Holds nanoseconds per link here, not per frame. The name is kept because ReportRuns reads
    // both counters with at(), which throws if one is absent; the zero below only fills that
    // place, and no ratio is formed from it.
    state.counters["ns_per_frame"] = fastest * 1e9 / kLinks;
    state.counters["reference_ns_per_frame"] = 0.0;
}

using ferrovane::bench::Chain;
// The order is fixed by RatioReporter::latencies, which passes the four results by index to
// latenciesFrom as cycle, add, multiply and add-multiply. The strings end the benchmark names.
constexpr std::pair<Chain, const char*> kChains[] = {{Chain::Cycle, "cycle"},
                                                     {Chain::Add, "add"},
                                                     {Chain::Multiply, "multiply"},
                                                     {Chain::AddThenMultiply, "add-multiply"}};

// Used both to register and to look up, so the two cannot drift apart. HQ in stereo at 64 frames
// gives HQ/stereo/64, behind a prefix of blocks/ or first/.
std::string blockSuffix(const Route& route, int channels, int frames)
{
    return std::string(route.name) + "/" + layoutName(channels) + "/" + std::to_string(frames);
}

// The single source of the kernel names for registerAll, printRoutes and printKernelBlocks. After
// the prefix and the set, HQ in mono on quiet noise at 32 frames ends in HQ/mono/quiet/32.
std::string kernelName(InstructionSet set, const Route& route, int channels,
                       const Material& material, int frames)
{
    return std::string("kernel/") + ferrovane::instructionSetName(set) + "/" + route.name + "/" +
           layoutName(channels) + "/" + material.name + "/" + std::to_string(frames);
}

// Steps from a block's first input to its last output beyond its own eight a
// frame: the sections after the first, each a link of one addition without
// its guard pair or three with it (the curve left out).
constexpr int kCascadeLinks = 19;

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
            // Skipped runs lack the counters, and aggregates such as mean or median are not
            // measurements of their own; both would spoil the search for the fastest.
            if (run.error_occurred || run.run_type != Run::RT_Iteration)
                continue;
            const Figures figures{run.counters.at("ns_per_frame"),
                                  run.counters.at("reference_ns_per_frame")};
            // The function name is the registered name without the suffixes the library adds for
            // its options, so find() can use the names as built here. try_emplace leaves an
            // existing entry alone and tells whether it added one.
            const auto [entry, added] = results.try_emplace(run.run_name.function_name, figures);
            // Replaces both figures at once, so a ratio is formed from times of the same
            // repetition.
            if (!added && figures.nanoseconds < entry->second.nanoseconds)
                entry->second = figures;
        }
    }

    // The library calls this after the last run. The tables wait until then because a row joins
    // results of several benchmarks.
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        printRoutes();
        printLatencies();
        printKernelBlocks();
        printHostBlocks();
    }

private:
    struct Figures
    {
        double nanoseconds; // per frame, the fastest block
        double reference;   // per frame, the fastest reference block beside it
    };

    // Null means that the benchmark was skipped or filtered out on the command line; the callers
    // then drop the row or use a zero.
    const Figures* find(const std::string& name) const
    {
        const auto found = results.find(name);
        return found == results.end() ? nullptr : &found->second;
    }

    // The set's latencies, if all its chains ran.
    bool latencies(InstructionSet set, ferrovane::bench::Latencies& out) const
    {
        // All four are needed, since the hand-off is derived from three of them. When one is
        // absent, out stays untouched and must not be read.
        double perLink[4];
        for (int i = 0; i < 4; ++i)
        {
            const Figures* f = find(std::string("latency/") + ferrovane::instructionSetName(set) +
                                    "/" + kChains[i].second);
            if (!f)
                return false;
            perLink[i] = f->nanoseconds;
        }
        out = ferrovane::bench::latenciesFrom(perLink[0], perLink[1], perLink[2], perLink[3]);
        return true;
    }

    void printRoutes() const
    {
        std::printf("\nns per frame (all channels of one sample), blocks of %d of loud noise, each "
                    "with the reference's time next to it and the ratio\n",
                    kBlock);
        std::printf("%-7s %-7s %-8s %10s %10s %7s %10s %10s %7s\n", "route", "layout", "set",
                    "kernel", "reference", "ratio", "component", "reference", "ratio");
        for (const Route& route : kRoutes)
            for (int channels : {1, 2})
                for (InstructionSet set : ferrovane::kInstructionSets)
                {
                    const std::string suffix = std::string(ferrovane::instructionSetName(set)) +
                                               "/" + route.name + "/" + layoutName(channels);
                    const Figures* k = find(kernelName(set, route, channels, kLoud, kBlock));
                    const Figures* c = find("component/" + suffix);
                    // A row compares kernel and component, so it appears only when both have run.
                    if (!k || !c)
                        continue;
                    std::printf("%-7s %-7s %-8s %10.1f %10.1f %7.3f %10.1f %10.1f %7.3f\n",
                                route.name, layoutName(channels),
                                ferrovane::instructionSetName(set), k->nanoseconds, k->reference,
                                k->nanoseconds / k->reference, c->nanoseconds, c->reference,
                                c->nanoseconds / c->reference);
                }
    }

    void printLatencies() const
    {
        std::printf("\nthe processor's latencies in ns (and cycles), and a section's step with "
                    "and without its guard pair\n");
        std::printf("%-8s %7s %14s %14s %14s %14s %14s\n", "set", "cycle", "add", "multiply",
                    "hand-off", "guarded step", "unguarded");
        for (InstructionSet set : ferrovane::kInstructionSets)
        {
            // Has no values until latencies() returns true, hence the skip before any use.
            ferrovane::bench::Latencies l;
            if (!latencies(set, l))
                continue;
            const auto cell = [&](double ns)
            {
                // Divides by the measured cycle: an addition of 1.0 ns with a cycle of 0.25 ns is
                // shown as 4.0 cycles.
                std::printf(" %7.3f (%4.1f)", ns, ns / l.cycle);
            };
            std::printf("%-8s %7.3f", ferrovane::instructionSetName(set), l.cycle);
            cell(l.add);
            cell(l.multiply);
            cell(l.handOff);
            cell(l.guardedStep());
            cell(l.unguardedStep());
            std::printf("\n");
        }
    }

    // The HQ kernel on each set by block size and material, beside the
    // floors: the recursion's latency with and without the guard pair, eight
    // steps a frame plus the cascade's links once a block, and the
    // arithmetic alone in blocks of 512, which binds where the throughput of
    // the arithmetic is lower than the latency allows.
    void printKernelBlocks() const
    {
        std::printf("\nthe HQ kernel by set, block and material: ns per frame, its ratio to the "
                    "reference; the floors in ns per frame from the latencies (guarded, "
                    "unguarded) and from the arithmetic alone; the kernel over the larger of the "
                    "unguarded and the arithmetic floor\n");
        std::printf("%-5s %-7s %-8s %-6s %6s %9s %7s %9s %9s %9s %8s\n", "route", "layout", "set",
                    "input", "block", "kernel", "ratio", "guarded", "unguarded", "arith",
                    "k/floor");
        for (InstructionSet set : ferrovane::kInstructionSets)
        {
            ferrovane::bench::Latencies l;
            const bool known = latencies(set, l);
            for (const Route& route : kRoutes)
                for (int channels : {1, 2})
                    for (const Material& material : {kLoud, kQuiet})
                        for (int frames : kKernelBlocks)
                        {
                            const Figures* k =
                                find(kernelName(set, route, channels, material, frames));
                            // The routes without HQ also have a kernel result at 512 frames of
                            // loud noise, so a test of k alone would let them in beside floors
                            // that belong to the HQ sections.
                            if (!route.hq || !k)
                                continue;
                            // Measured at 512 frames only and without regard to route or material,
                            // so the same figure serves each row of this set and layout.
                            const Figures* a =
                                find(std::string("floor/") + ferrovane::instructionSetName(set) +
                                     "/" + layoutName(channels));
                            // The cascade's links occur once a block and are shared among its
                            // frames. With a guarded step of 12 ns and an addition of 1 ns, one
                            // frame costs 96 + 57 = 153 ns, while 512 frames give 96 + 57 / 512,
                            // about 96.1. The product is already a double when it is divided, so
                            // the small share is not cut off.
                            const double guarded =
                                known ? 8 * l.guardedStep() + kCascadeLinks * 3 * l.add / frames
                                      : 0.0;
                            const double unguarded =
                                known ? 8 * l.unguardedStep() + kCascadeLinks * l.add / frames
                                      : 0.0;
                            const double arithmetic = a ? a->nanoseconds : 0.0;
                            // A zero stands for a floor that was not measured, and the maximum
                            // then picks the other. With 60 unguarded, 80 arithmetic and a kernel
                            // at 100, the last column shows 1.25; with neither floor it shows
                            // 0.00.
                            const double floor = std::max(unguarded, arithmetic);
                            std::printf("%-5s %-7s %-8s %-6s %6d %9.1f %7.3f %9.1f %9.1f %9.1f "
                                        "%8.2f\n",
                                        route.name, layoutName(channels),
                                        ferrovane::instructionSetName(set), material.name, frames,
                                        k->nanoseconds, k->nanoseconds / k->reference, guarded,
                                        unguarded, arithmetic,
                                        floor > 0 ? k->nanoseconds / floor : 0.0);
                        }
        }
    }

    void printHostBlocks() const
    {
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
                    const Figures* b = find("blocks/" + suffix);
                    const Figures* f = find("first/" + suffix);
                    // Also drops the routes without HQ, for which registerAll adds no block
                    // benchmarks.
                    if (!b || !f)
                        continue;
                    // The last column is the cost of a restart: 30 ns in the first block against
                    // 20 in steady ones prints 1.50.
                    std::printf("%-7s %-7s %6d %10.1f %7.3f %10.1f %7.3f %12.2f\n", route.name,
                                layoutName(channels), frames, b->nanoseconds,
                                b->nanoseconds / b->reference, f->nanoseconds,
                                f->nanoseconds / f->reference, f->nanoseconds / b->nanoseconds);
                }
    }

    // Keyed by the registered name, with the fastest repetition of each.
    std::map<std::string, Figures> results;
};

// The names built here have to match the lookups in RatioReporter exactly; a difference gives no
// error, only absent rows. The strings are temporaries, which works because the library copies the
// name.
void registerAll()
{
    for (InstructionSet set : ferrovane::kInstructionSets)
        for (const auto& [chain, name] : kChains)
            benchmark::RegisterBenchmark(
                (std::string("latency/") + ferrovane::instructionSetName(set) + "/" + name).c_str(),
                chainLatency, set, chain)
                ->UseManualTime()
                ->Unit(benchmark::kMicrosecond);
    for (const Route& route : kRoutes)
        for (int channels : {1, 2})
            for (InstructionSet set : ferrovane::kInstructionSets)
            {
                for (const Material& material : {kLoud, kQuiet})
                    for (int frames : kKernelBlocks)
                    {
                        // Each HQ route gets ten kernel runs for a layout and set, five sizes by
                        // two materials. The others get one, at 512 frames of loud noise, which is
                        // the one printRoutes needs.
                        if (!route.hq && (frames != kBlock || material.level != kLoud.level))
                            continue;
                        benchmark::RegisterBenchmark(
                            kernelName(set, route, channels, material, frames).c_str(), kernel,
                            route, channels, set, frames, material)
                            ->UseManualTime()
                            ->Unit(benchmark::kMicrosecond);
                    }
                const std::string suffix = std::string(ferrovane::instructionSetName(set)) + "/" +
                                           route.name + "/" + layoutName(channels);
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
                // Block sizes and restarts are measured for the HQ routes only.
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
    // The benchmarks have to be registered before RunSpecifiedBenchmarks, which picks from them by
    // the filter that Initialize reads from the command line.
    registerAll();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    // Calls the reporter's Finalize before it returns, so the tables are printed here.
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
