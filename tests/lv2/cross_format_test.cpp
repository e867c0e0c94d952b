// The same engine behind every format: random blocks, settings and buffer
// layouts played through the VST 3 component (through its interfaces) and
// through the LV2 plug-ins (loaded with dlopen as a host loads them), every
// sample of every buffer compared. Each LV2 run takes its control values from
// its first sample, as each VST 3 block takes the last point of its queues,
// so the same settings at the same block boundaries must give the same bits,
// across route and bypass switches and the filter history they leave.
#include "../component/effect_host.h"
#include "lv2/lv2_ports.h"

#include <dlfcn.h>
#include <lv2/core/lv2.h>

#include <array>
#include <cmath>
#include <limits>
#include <random>

namespace ferrovane::test
{
namespace
{

using namespace effecttest;

constexpr int kMaxBlock = 700;
constexpr int kPool = 4;
constexpr int kNone = -1;

// Which buffer of a pool of four each channel reads and writes; kNone is a
// channel without a buffer (a port the host left unconnected, a null channel
// pointer).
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
    {"left out on right in", {0, 1}, {1, 3}},
    {"left in missing", {kNone, 1}, {2, 3}},
    {"right in missing, right out on left in", {0, kNone}, {2, 0}},
    {"left out missing", {0, 1}, {kNone, 3}},
};
const Layout kMonoLayouts[] = {
    {"separate", {0, kNone}, {1, kNone}},
    {"in place", {0, kNone}, {0, kNone}},
    {"in missing", {kNone, kNone}, {1, kNone}},
};
// clang-format on

class Lv2Plugin
{
public:
    Lv2Plugin(void* library, uint32_t index)
    {
        auto entry = reinterpret_cast<LV2_Descriptor_Function>(::dlsym(library, "lv2_descriptor"));
        if (entry == nullptr)
            return;
        descriptor = entry(index);
        if (descriptor == nullptr)
            return;
        const LV2_Feature* none[] = {nullptr};
        handle = descriptor->instantiate(descriptor, 48000.0, FERROVANE_LV2_BUNDLE "/", none);
    }
    ~Lv2Plugin()
    {
        if (handle != nullptr)
            descriptor->cleanup(handle);
    }
    Lv2Plugin(const Lv2Plugin&) = delete;
    Lv2Plugin& operator=(const Lv2Plugin&) = delete;

    const LV2_Descriptor* descriptor = nullptr;
    LV2_Handle handle = nullptr;
};

// A control port's value as hosts send them: in range mostly, sometimes
// beyond it, infinite or NaN.
float randomPortValue(const lv2::ControlPort& port, std::mt19937& random)
{
    const int pick = std::uniform_int_distribution<int>(0, 19)(random);
    if (pick == 0)
        return std::numeric_limits<float>::quiet_NaN();
    if (pick == 1)
        return std::numeric_limits<float>::infinity() * (random() % 2 ? 1.0f : -1.0f);
    if (port.scale == lv2::PortScale::DriveText)
        return std::uniform_real_distribution<float>(-24.0f, 24.0f)(random);
    if (pick == 2)
        return 0.5f;
    return pick % 3 == 0 ? 0.0f : 1.0f;
}

// Input samples: the test signal, with the odd NaN or infinity a host lets by.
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
                random() % 2 ? std::numeric_limits<float>::quiet_NaN()
                             : -std::numeric_limits<float>::infinity();
    }
}

float* bufferOf(std::vector<float> (&pool)[kPool], int index)
{
    return index == kNone ? nullptr : pool[index].data();
}

void playVariant(const lv2::Variant& variant, uint32_t index, std::span<const Layout> layouts,
                 uint32_t seed)
{
    void* library = ::dlopen(FERROVANE_LV2_DSP_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << ::dlerror();
    {
        Lv2Plugin lv2(library, index);
        ASSERT_NE(lv2.handle, nullptr);
        ASSERT_STREQ(lv2.descriptor->URI, variant.uri);
        const int channels = static_cast<int>(variant.channels());

        EffectHost vst3(kMaxBlock);
        if (channels == 1)
        {
            SpeakerArrangement mono = SpeakerArr::kMono;
            ASSERT_EQ(vst3.component->setActive(false), kResultOk);
            ASSERT_EQ(vst3.processor->setBusArrangements(&mono, 1, &mono, 1), kResultOk);
            ASSERT_EQ(vst3.component->setActive(true), kResultOk);
        }

        float controls[lv2::kControlPortCount] = {};
        for (const lv2::ControlPort* port : lv2::kControlPorts)
            lv2.descriptor->connect_port(lv2.handle, port->index, &controls[port->index]);

        std::mt19937 random(seed);
        std::vector<float> lv2Pool[kPool];
        std::vector<float> vst3Pool[kPool];
        for (int b = 0; b < kPool; ++b)
        {
            lv2Pool[b].resize(kMaxBlock);
            vst3Pool[b].resize(kMaxBlock);
        }
        for (int blockIndex = 0; blockIndex < 400; ++blockIndex)
        {
            const Layout& layout = layouts[random() % layouts.size()];
            const int length = random() % 10 == 0 ? static_cast<int>(random() % 3)
                                                  : static_cast<int>(random() % kMaxBlock);
            fillPool(lv2Pool, kMaxBlock, random);
            for (int b = 0; b < kPool; ++b)
                vst3Pool[b] = lv2Pool[b];

            // Settings change on some blocks only, so the filters carry
            // their history across the rest.
            if (blockIndex == 0 || random() % 3 == 0)
                for (const lv2::ControlPort* port : lv2::kControlPorts)
                {
                    const float value = randomPortValue(*port, random);
                    controls[port->index] = value;
                    int32 queue = 0;
                    int32 point = 0;
                    vst3.changes.addParameterData(port->parameter.id, queue)
                        ->addPoint(0, lv2::normalizedFromPort(*port, value), point);
                }
            else if (random() % 2 == 0)
                // The same values again, as hosts send them on every block.
                for (const lv2::ControlPort* port : lv2::kControlPorts)
                {
                    int32 queue = 0;
                    int32 point = 0;
                    vst3.changes.addParameterData(port->parameter.id, queue)
                        ->addPoint(0, lv2::normalizedFromPort(*port, controls[port->index]), point);
                }

            Sample32* vst3Inputs[2] = {};
            Sample32* vst3Outputs[2] = {};
            for (int c = 0; c < channels; ++c)
            {
                lv2.descriptor->connect_port(lv2.handle, variant.inputPort(c),
                                             bufferOf(lv2Pool, layout.inputs[c]));
                lv2.descriptor->connect_port(lv2.handle, variant.outputPort(c),
                                             bufferOf(lv2Pool, layout.outputs[c]));
                vst3Inputs[c] = bufferOf(vst3Pool, layout.inputs[c]);
                vst3Outputs[c] = bufferOf(vst3Pool, layout.outputs[c]);
            }
            AudioBusBuffers in{channels, 0, {vst3Inputs}};
            AudioBusBuffers out{channels, 0, {vst3Outputs}};
            ProcessData data{};
            data.processMode = kRealtime;
            data.symbolicSampleSize = kSample32;
            data.numSamples = length;
            data.numInputs = 1;
            data.numOutputs = 1;
            data.inputs = &in;
            data.outputs = &out;

            lv2.descriptor->run(lv2.handle, static_cast<uint32_t>(length));
            ASSERT_EQ(vst3.process(data), kResultOk);
            for (int b = 0; b < kPool; ++b)
                ASSERT_EQ(reference::firstDifference<float>(lv2Pool[b], vst3Pool[b]), -1)
                    << variant.uri << ", block " << blockIndex << " of " << length << ", "
                    << layout.name << ", buffer " << b;
        }
    }
    ::dlclose(library);
}

TEST(CrossFormatTest, StereoGivesTheVst3BitsInEveryLayout)
{
    playVariant(lv2::kStereoVariant, 1, kStereoLayouts, 11);
}

TEST(CrossFormatTest, MonoGivesTheVst3BitsInEveryLayout)
{
    playVariant(lv2::kMonoVariant, 0, kMonoLayouts, 23);
}

} // namespace
} // namespace ferrovane::test
