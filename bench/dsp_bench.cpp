// Nanoseconds per host-rate sample of one channel, for the base-rate curve
// route and the HQ chain (whole and stage by stage), in the production form
// and in the plain reference form. Blocks of 512 host samples.

#include "dsp/channel_routes.h"
#include "dsp/drive_gain.h"
#include "dsp/oversampling.h"
#include "dsp/oversampling_filter.h"
#include "dsp/soft_clip.h"

#include "reference/reference_block.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace
{

constexpr int kBlock = 512;
constexpr int kFast = kBlock * ferrovane::kOversamplingFactor;

std::vector<float> testSignal()
{
    std::vector<float> signal(kBlock);
    for (int i = 0; i < kBlock; ++i)
        signal[i] = static_cast<float>(0.9 * std::sin(0.05 * i) + 0.3 * std::sin(0.37 * i));
    return signal;
}

void perHostSample(benchmark::State& state)
{
    state.counters["per_sample"] = benchmark::Counter(
        kBlock, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

const double kGain = ferrovane::driveGainFromDrive(0.8);

// ---- whole routes

void BaseRouteProduction(benchmark::State& state)
{
    std::vector<float> input = testSignal(), output(kBlock);
    for (auto _ : state)
    {
        ferrovane::processBaseRoute(input.data(), output.data(), kBlock, kGain);
        benchmark::DoNotOptimize(output.data());
        benchmark::ClobberMemory();
    }
    perHostSample(state);
}

void BaseRouteReference(benchmark::State& state)
{
    std::vector<float> input = testSignal(), output(kBlock);
    for (auto _ : state)
    {
        for (int k = 0; k < kBlock; k++)
            output[k] = (float)ferrovane::reference::softClip((double)input[k] * kGain);
        benchmark::DoNotOptimize(output.data());
        benchmark::ClobberMemory();
    }
    perHostSample(state);
}

void HqChainProduction(benchmark::State& state)
{
    std::vector<float> input = testSignal(), output(kBlock);
    std::vector<double> work(kFast);
    ferrovane::OversamplingFilter up, down;
    for (auto _ : state)
    {
        ferrovane::processHqRoute(input.data(), output.data(), kBlock, kGain, up, down, work);
        benchmark::DoNotOptimize(output.data());
        benchmark::ClobberMemory();
    }
    perHostSample(state);
}

void HqChainReference(benchmark::State& state)
{
    namespace ref = ferrovane::reference;
    std::vector<float> input = testSignal(), output(kBlock);
    std::vector<double> work(kFast);
    ref::ChannelFilters filters;
    for (auto _ : state)
    {
        ref::zeroStuff(input.data(), work.data(), kBlock);
        filters.up.processUp(work.data(), kFast);
        for (int i = 0; i < kFast; i++)
        {
            work[i] = kGain * work[i];
            work[i] = ref::softClip(work[i]);
        }
        filters.down.processDown(work.data(), kFast);
        ref::decimate(output.data(), work.data(), kBlock);
        benchmark::DoNotOptimize(output.data());
        benchmark::ClobberMemory();
    }
    perHostSample(state);
}

// ---- stages of the HQ chain

void ZeroStuffProduction(benchmark::State& state)
{
    std::vector<float> input = testSignal();
    std::vector<double> work(kFast);
    for (auto _ : state)
    {
        ferrovane::zeroStuff(input.data(), work.data(), kBlock);
        benchmark::DoNotOptimize(work.data());
        benchmark::ClobberMemory();
    }
    perHostSample(state);
}

void ZeroStuffReference(benchmark::State& state)
{
    std::vector<float> input = testSignal();
    std::vector<double> work(kFast);
    for (auto _ : state)
    {
        ferrovane::reference::zeroStuff(input.data(), work.data(), kBlock);
        benchmark::DoNotOptimize(work.data());
        benchmark::ClobberMemory();
    }
    perHostSample(state);
}

template <typename Filter>
void runFilterStage(benchmark::State& state, bool upStage)
{
    std::vector<float> input = testSignal();
    std::vector<double> work(kFast);
    Filter filter;
    for (auto _ : state)
    {
        state.PauseTiming();
        ferrovane::zeroStuff(input.data(), work.data(), kBlock);
        state.ResumeTiming();
        if (upStage)
            filter.processUp(work.data(), kFast);
        else
            filter.processDown(work.data(), kFast);
        benchmark::DoNotOptimize(work.data());
        benchmark::ClobberMemory();
    }
    perHostSample(state);
}

void UpFilterProduction(benchmark::State& state)
{
    runFilterStage<ferrovane::OversamplingFilter>(state, true);
}
void UpFilterReference(benchmark::State& state)
{
    runFilterStage<ferrovane::reference::Filter>(state, true);
}
void DownFilterProduction(benchmark::State& state)
{
    runFilterStage<ferrovane::OversamplingFilter>(state, false);
}
void DownFilterReference(benchmark::State& state)
{
    runFilterStage<ferrovane::reference::Filter>(state, false);
}

void GainAndCurveAt8xProduction(benchmark::State& state)
{
    std::vector<double> work(kFast, 0.5);
    for (auto _ : state)
    {
        for (int i = 0; i < kFast; ++i)
            work[i] = ferrovane::softClip(kGain * work[i]);
        benchmark::DoNotOptimize(work.data());
        benchmark::ClobberMemory();
    }
    perHostSample(state);
}

void GainAndCurveAt8xReference(benchmark::State& state)
{
    std::vector<double> work(kFast, 0.5);
    for (auto _ : state)
    {
        for (int i = 0; i < kFast; i++)
        {
            work[i] = kGain * work[i];
            work[i] = ferrovane::reference::softClip(work[i]);
        }
        benchmark::DoNotOptimize(work.data());
        benchmark::ClobberMemory();
    }
    perHostSample(state);
}

void DecimateProduction(benchmark::State& state)
{
    std::vector<double> work(kFast, 0.25);
    std::vector<float> output(kBlock);
    for (auto _ : state)
    {
        ferrovane::decimate(output.data(), work.data(), kBlock);
        benchmark::DoNotOptimize(output.data());
        benchmark::ClobberMemory();
    }
    perHostSample(state);
}

void DecimateReference(benchmark::State& state)
{
    std::vector<double> work(kFast, 0.25);
    std::vector<float> output(kBlock);
    for (auto _ : state)
    {
        ferrovane::reference::decimate(output.data(), work.data(), kBlock);
        benchmark::DoNotOptimize(output.data());
        benchmark::ClobberMemory();
    }
    perHostSample(state);
}

} // namespace

BENCHMARK(BaseRouteReference);
BENCHMARK(BaseRouteProduction);
BENCHMARK(HqChainReference);
BENCHMARK(HqChainProduction);
BENCHMARK(ZeroStuffReference);
BENCHMARK(ZeroStuffProduction);
BENCHMARK(UpFilterReference);
BENCHMARK(UpFilterProduction);
BENCHMARK(GainAndCurveAt8xReference);
BENCHMARK(GainAndCurveAt8xProduction);
BENCHMARK(DownFilterReference);
BENCHMARK(DownFilterProduction);
BENCHMARK(DecimateReference);
BENCHMARK(DecimateProduction);

BENCHMARK_MAIN();
