// The same engine behind CLAP and VST 3: random blocks, settings, event
// times and buffer layouts played through Ferrovane.clap (loaded with
// dlopen) and through the VST 3 component (through its interfaces), every
// sample of every buffer compared. A CLAP block plays each parameter event
// at its frame; the VST 3 component is given the same block cut at those
// frames, each piece with the changes at its start. (The LV2 plug-ins are
// held to the VST 3 component by tests/lv2/cross_format_test.cpp.)
#include "../component/effect_host.h"
#include "clap_test_host.h"

#include "clap/clap_parameters.h"
#include "clap/ext/audio_ports.h"
#include "drive_text_scale.h"

#include <array>
#include <limits>
#include <random>

namespace ferrovane::test
{
namespace
{

using namespace effecttest;
using namespace clap_test;

constexpr int kMaxBlock = 700;
constexpr int kPool = 4;
constexpr int kNone = -1;

struct Layout
{
    const char* name;
    std::array<int, 2> inputs;
    std::array<int, 2> outputs;
};

// clang-format off
const Layout kStereoLayouts[] = {
    {"separate", {0, 1}, {2, 3}},
    {"in place", {0, 1}, {0, 1}},
    {"crossed", {0, 1}, {1, 0}},
    {"right out on left in", {0, 1}, {2, 0}},
    {"left in missing", {kNone, 1}, {2, 3}},
};
const Layout kMonoLayouts[] = {
    {"separate", {0, kNone}, {1, kNone}},
    {"in place", {0, kNone}, {0, kNone}},
};
// clang-format on

// A parameter's plain value as hosts send them: in range mostly, sometimes
// beyond it, infinite or NaN.
double randomValue(std::uint32_t id, std::mt19937& random)
{
    const int pick = std::uniform_int_distribution<int>(0, 19)(random);
    if (pick == 0)
        return std::numeric_limits<double>::quiet_NaN();
    if (pick == 1)
        return std::numeric_limits<double>::infinity() * (random() % 2 ? 1.0 : -1.0);
    if (id == kDriveParameter.id)
        return std::uniform_real_distribution<double>(-24.0, 24.0)(random);
    return pick % 3 == 0 ? 0.0 : 1.0;
}

void fillPool(std::vector<float> (&pool)[kPool], int length, std::mt19937& random)
{
    const auto seed = static_cast<uint32>(random());
    for (int b = 0; b < kPool; ++b)
    {
        const std::vector<float> signal =
            reference::testSignal(seed + static_cast<uint32>(b), 0, length);
        std::copy(signal.begin(), signal.end(), pool[b].begin());
        if (random() % 8 == 0)
            pool[b][random() % static_cast<uint32>(std::max(length, 1))] =
                std::numeric_limits<float>::quiet_NaN();
    }
}

float* bufferOf(std::vector<float> (&pool)[kPool], int index, int offset = 0)
{
    return index == kNone ? nullptr : pool[index].data() + offset;
}

void playVariant(const char* id, int channels, std::span<const Layout> layouts, uint32_t seed)
{
    Module module;
    Host host;
    Instance clap(module, host, id);
    ASSERT_NE(clap.plugin, nullptr);
    ASSERT_TRUE(clap.plugin->activate(clap.plugin, 48000.0, 1, kMaxBlock));
    ASSERT_TRUE(clap.plugin->start_processing(clap.plugin));

    EffectHost vst3(kMaxBlock);
    if (channels == 1)
    {
        SpeakerArrangement mono = SpeakerArr::kMono;
        ASSERT_EQ(vst3.component->setActive(false), kResultOk);
        ASSERT_EQ(vst3.processor->setBusArrangements(&mono, 1, &mono, 1), kResultOk);
        ASSERT_EQ(vst3.component->setActive(true), kResultOk);
    }

    std::mt19937 random(seed);
    std::vector<float> clapPool[kPool];
    std::vector<float> vst3Pool[kPool];
    for (int b = 0; b < kPool; ++b)
    {
        clapPool[b].resize(kMaxBlock);
        vst3Pool[b].resize(kMaxBlock);
    }
    for (int blockIndex = 0; blockIndex < 300; ++blockIndex)
    {
        const Layout& layout = layouts[random() % layouts.size()];
        const auto length = static_cast<std::uint32_t>(
            random() % 10 == 0 ? random() % 3 : 1 + random() % (kMaxBlock - 1));
        fillPool(clapPool, kMaxBlock, random);
        for (int b = 0; b < kPool; ++b)
            vst3Pool[b] = clapPool[b];

        // A few events at random frames, in time order.
        InputEvents events;
        const int count = random() % 3 == 0 ? 0 : static_cast<int>(random() % 6);
        std::vector<std::uint32_t> times;
        for (int e = 0; e < count; ++e)
            times.push_back(length == 0 ? 0 : static_cast<std::uint32_t>(random() % length));
        std::sort(times.begin(), times.end());
        for (std::uint32_t time : times)
        {
            const std::uint32_t parameter = clap::kParameters[random() % clap::kParameterCount]->id;
            events.addValue(time, parameter, randomValue(parameter, random));
        }

        float* clapIn[2] = {};
        float* clapOut[2] = {};
        for (int c = 0; c < channels; ++c)
        {
            clapIn[c] = bufferOf(clapPool, layout.inputs[c]);
            clapOut[c] = bufferOf(clapPool, layout.outputs[c]);
        }
        clap_audio_buffer_t in{clapIn, nullptr, static_cast<std::uint32_t>(channels), 0, 0};
        clap_audio_buffer_t out{clapOut, nullptr, static_cast<std::uint32_t>(channels), 0, 0};
        OutputEvents pushed;
        clap_process_t process{};
        process.steady_time = -1;
        process.frames_count = length;
        process.audio_inputs = &in;
        process.audio_outputs = &out;
        process.audio_inputs_count = 1;
        process.audio_outputs_count = 1;
        process.in_events = &events.list;
        process.out_events = &pushed.list;
        ASSERT_EQ(clap.plugin->process(clap.plugin, &process), CLAP_PROCESS_CONTINUE);

        // The VST 3 block in pieces, cut where the events are.
        std::size_t next = 0;
        for (std::uint32_t start = 0; start < length || start == 0;)
        {
            while (next < events.events.size() && events.events[next].header.time <= start)
            {
                const clap_event_param_value_t& event = events.events[next++];
                const ParameterDefinition& definition = *clap::parameterWithId(event.param_id);
                int32 queue = 0;
                int32 point = 0;
                vst3.changes.addParameterData(event.param_id, queue)
                    ->addPoint(0, clap::normalizedFromPlain(definition, event.value), point);
            }
            const std::uint32_t end =
                next < events.events.size() ? events.events[next].header.time : length;
            Sample32* inputs[2] = {};
            Sample32* outputs[2] = {};
            for (int c = 0; c < channels; ++c)
            {
                inputs[c] = bufferOf(vst3Pool, layout.inputs[c], static_cast<int>(start));
                outputs[c] = bufferOf(vst3Pool, layout.outputs[c], static_cast<int>(start));
            }
            AudioBusBuffers vst3In{channels, 0, {inputs}};
            AudioBusBuffers vst3Out{channels, 0, {outputs}};
            ProcessData data{};
            data.processMode = kRealtime;
            data.symbolicSampleSize = kSample32;
            data.numSamples = static_cast<int32>(end - start);
            data.numInputs = 1;
            data.numOutputs = 1;
            data.inputs = &vst3In;
            data.outputs = &vst3Out;
            ASSERT_EQ(vst3.process(data), kResultOk);
            if (end == length)
                break;
            start = end;
        }
        for (int b = 0; b < kPool; ++b)
            ASSERT_EQ(reference::firstDifference<float>(clapPool[b], vst3Pool[b]), -1)
                << id << ", block " << blockIndex << " of " << length << ", " << layout.name << ", "
                << count << " events, buffer " << b;
        EXPECT_TRUE(pushed.pushed.empty());

        // Now and then the host stops, deactivates and starts again.
        if (random() % 40 == 0)
        {
            clap.plugin->stop_processing(clap.plugin);
            clap.plugin->deactivate(clap.plugin);
            ASSERT_TRUE(clap.plugin->activate(clap.plugin, 44100.0, 1,
                                              static_cast<std::uint32_t>(kMaxBlock)));
            ASSERT_TRUE(clap.plugin->start_processing(clap.plugin));
            ASSERT_EQ(vst3.component->setActive(false), kResultOk);
            ASSERT_EQ(vst3.component->setActive(true), kResultOk);
        }
    }
    clap.plugin->stop_processing(clap.plugin);
    clap.plugin->deactivate(clap.plugin);
}

TEST(ClapCrossFormatTest, StereoGivesTheVst3Bits)
{
    playVariant("example.vornhage.ferrovane.stereo", 2, kStereoLayouts, 31);
}

TEST(ClapCrossFormatTest, MonoGivesTheVst3Bits)
{
    playVariant("example.vornhage.ferrovane.mono", 1, kMonoLayouts, 47);
}

} // namespace
} // namespace ferrovane::test
