// The same engine behind every format: random blocks, settings, automation
// and buffer layouts played through Ferrovane.clap and the LV2 plug-ins
// (each loaded with dlopen, as hosts load them; on Windows the CLAP DLL
// alone, under Wine) and through the VST 3 component (through its
// interfaces), every sample of every buffer compared. A CLAP block plays each parameter event at its frame; a VST 3
// host and an LV2 host play the same block cut at those frames, each piece
// with its changes at its start (VST 3 queues' points at 0, LV2 control
// ports read at the start of each run). The same settings at the same
// frames must give the same bits, across route and bypass switches, the
// filter history they leave, and the host stopping and starting again.
#include "../clap/clap_test_host.h"
#include "../component/effect_host.h"

#include "clap/clap_parameters.h"

#if !defined(_WIN32)
#include "lv2/lv2_ports.h"

#include <dlfcn.h>
#include <lv2/core/lv2.h>
#endif

#include <array>
#include <limits>
#include <memory>
#include <random>
#include <span>

namespace ferrovane::test
{
namespace
{

using namespace effecttest;

constexpr int kMaxBlock = 700;
constexpr int kPool = 4;
constexpr int kNone = -1;

// Which buffer of a pool of four each channel reads and writes; kNone is a
// channel without a buffer (an unconnected port, a null channel pointer).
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

using Pool = std::array<std::vector<float>, kPool>;

// A parameter change in the parameter's plain units (CLAP's: Drive in dB,
// the switches 0 and 1), a float so that every format's type holds it
// exactly.
struct Change
{
    std::uint32_t time;
    std::uint32_t id;
    float plain;
};

struct Block
{
    const Layout* layout;
    std::uint32_t length;
    // In time order.
    std::vector<Change> changes;
};

// Calls play(start, end, changes) for each piece of the block between the
// frames where changes are, the changes of each piece's start with it.
template <typename Play>
void forEachPiece(const Block& block, Play&& play)
{
    std::size_t next = 0;
    std::uint32_t start = 0;
    while (true)
    {
        const std::size_t first = next;
        while (next < block.changes.size() && block.changes[next].time <= start)
            ++next;
        const std::uint32_t end =
            next < block.changes.size() ? block.changes[next].time : block.length;
        play(start, end, std::span<const Change>(block.changes).subspan(first, next - first));
        if (end == block.length)
            return;
        start = end;
    }
}

float* bufferOf(Pool& pool, int index, std::uint32_t offset = 0)
{
    return index == kNone ? nullptr : pool[index].data() + offset;
}

// One plug-in of one format as its host drives it.
class Format
{
public:
    virtual ~Format() = default;
    virtual const char* name() const = 0;
    virtual void play(const Block& block, Pool& pool) = 0;
    // The host stops processing, deactivates and starts again.
    virtual void restart() = 0;
};

class ClapFormat : public Format
{
public:
    ClapFormat(const char* id, int channels)
        : instance(module, host, id)
        , channels(channels)
    {
        ready = instance.plugin != nullptr && start(48000.0);
    }
    ~ClapFormat() override
    {
        if (ready)
        {
            instance.plugin->stop_processing(instance.plugin);
            instance.plugin->deactivate(instance.plugin);
        }
    }

    const char* name() const override { return "CLAP"; }

    void play(const Block& block, Pool& pool) override
    {
        ASSERT_TRUE(ready);
        clap_test::InputEvents events;
        for (const Change& change : block.changes)
            events.addValue(change.time, change.id, change.plain);
        float* in[2] = {};
        float* out[2] = {};
        for (int c = 0; c < channels; ++c)
        {
            in[c] = bufferOf(pool, block.layout->inputs[c]);
            out[c] = bufferOf(pool, block.layout->outputs[c]);
        }
        clap_audio_buffer_t input{in, nullptr, static_cast<std::uint32_t>(channels), 0, 0};
        clap_audio_buffer_t output{out, nullptr, static_cast<std::uint32_t>(channels), 0, 0};
        clap_test::OutputEvents pushed;
        clap_process_t process{};
        process.steady_time = -1;
        process.frames_count = block.length;
        process.audio_inputs = &input;
        process.audio_outputs = &output;
        process.audio_inputs_count = 1;
        process.audio_outputs_count = 1;
        process.in_events = &events.list;
        process.out_events = &pushed.list;
        ASSERT_EQ(instance.plugin->process(instance.plugin, &process), CLAP_PROCESS_CONTINUE);
        EXPECT_TRUE(pushed.pushed.empty());
    }

    void restart() override
    {
        instance.plugin->stop_processing(instance.plugin);
        instance.plugin->deactivate(instance.plugin);
        ready = start(44100.0);
    }

private:
    bool start(double sampleRate)
    {
        return instance.plugin->activate(instance.plugin, sampleRate, 1, kMaxBlock) &&
               instance.plugin->start_processing(instance.plugin);
    }

    clap_test::Module module;
    clap_test::Host host;
    clap_test::Instance instance;
    int channels;
    bool ready = false;
};

class Vst3Format : public Format
{
public:
    explicit Vst3Format(int channels)
        : vst3(kMaxBlock)
        , channels(channels)
    {
        if (channels == 1)
        {
            SpeakerArrangement mono = SpeakerArr::kMono;
            EXPECT_EQ(vst3.component->setActive(false), kResultOk);
            EXPECT_EQ(vst3.processor->setBusArrangements(&mono, 1, &mono, 1), kResultOk);
            EXPECT_EQ(vst3.component->setActive(true), kResultOk);
        }
    }

    const char* name() const override { return "VST 3"; }

    void play(const Block& block, Pool& pool) override
    {
        forEachPiece(
            block,
            [&](std::uint32_t start, std::uint32_t end, std::span<const Change> changes)
            {
                for (const Change& change : changes)
                {
                    const ParameterDefinition& definition = *clap::parameterWithId(change.id);
                    int32 queue = 0;
                    int32 point = 0;
                    vst3.changes.addParameterData(change.id, queue)
                        ->addPoint(0, clap::normalizedFromPlain(definition, change.plain), point);
                }
                Sample32* inputs[2] = {};
                Sample32* outputs[2] = {};
                for (int c = 0; c < channels; ++c)
                {
                    inputs[c] = bufferOf(pool, block.layout->inputs[c], start);
                    outputs[c] = bufferOf(pool, block.layout->outputs[c], start);
                }
                AudioBusBuffers in{channels, 0, {inputs}};
                AudioBusBuffers out{channels, 0, {outputs}};
                ProcessData data{};
                data.processMode = kRealtime;
                data.symbolicSampleSize = kSample32;
                data.numSamples = static_cast<int32>(end - start);
                data.numInputs = 1;
                data.numOutputs = 1;
                data.inputs = &in;
                data.outputs = &out;
                ASSERT_EQ(vst3.process(data), kResultOk);
            });
    }

    void restart() override
    {
        ASSERT_EQ(vst3.component->setActive(false), kResultOk);
        ASSERT_EQ(vst3.component->setActive(true), kResultOk);
    }

private:
    EffectHost vst3;
    int channels;
};

#if !defined(_WIN32)
class Lv2Format : public Format
{
public:
    Lv2Format(const lv2::Variant& variant, std::uint32_t index)
        : variant(variant)
    {
        library = ::dlopen(FERROVANE_LV2_DSP_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr)
        {
            ADD_FAILURE() << ::dlerror();
            return;
        }
        auto entry = reinterpret_cast<LV2_Descriptor_Function>(::dlsym(library, "lv2_descriptor"));
        descriptor = entry != nullptr ? entry(index) : nullptr;
        if (descriptor == nullptr || std::strcmp(descriptor->URI, variant.uri) != 0)
        {
            ADD_FAILURE() << "no " << variant.uri << " at index " << index;
            return;
        }
        const LV2_Feature* none[] = {nullptr};
        handle = descriptor->instantiate(descriptor, 48000.0, FERROVANE_LV2_BUNDLE "/", none);
        if (handle == nullptr)
            return;
        for (const lv2::ControlPort* port : lv2::kControlPorts)
            descriptor->connect_port(handle, port->index, &controls[port->index]);
    }
    ~Lv2Format() override
    {
        if (handle != nullptr)
            descriptor->cleanup(handle);
        if (library != nullptr)
            ::dlclose(library);
    }

    const char* name() const override { return "LV2"; }

    void play(const Block& block, Pool& pool) override
    {
        ASSERT_NE(handle, nullptr);
        forEachPiece(
            block,
            [&](std::uint32_t start, std::uint32_t end, std::span<const Change> changes)
            {
                for (const Change& change : changes)
                {
                    const lv2::ControlPort& port = *lv2::controlPortFor(change.id);
                    // The enabled port is the bypass switch upside down.
                    controls[port.index] =
                        port.scale == lv2::PortScale::Inverted ? 1.0f - change.plain : change.plain;
                }
                for (std::uint32_t c = 0; c < variant.channels(); ++c)
                {
                    descriptor->connect_port(handle, variant.inputPort(c),
                                             bufferOf(pool, block.layout->inputs[c], start));
                    descriptor->connect_port(handle, variant.outputPort(c),
                                             bufferOf(pool, block.layout->outputs[c], start));
                }
                descriptor->run(handle, end - start);
            });
    }

    // The plug-ins have no activate or deactivate: a host's restart is no
    // call to them.
    void restart() override {}

private:
    const lv2::Variant& variant;
    void* library = nullptr;
    const LV2_Descriptor* descriptor = nullptr;
    LV2_Handle handle = nullptr;
    float controls[lv2::kControlPortCount] = {};
};
#endif

// A plain value as hosts send them: in range mostly, sometimes beyond it,
// half way on a switch, infinite or NaN.
float randomPlain(std::uint32_t id, std::mt19937& random)
{
    const int pick = std::uniform_int_distribution<int>(0, 19)(random);
    if (pick == 0)
        return std::numeric_limits<float>::quiet_NaN();
    if (pick == 1)
        return std::numeric_limits<float>::infinity() * (random() % 2 ? 1.0f : -1.0f);
    if (id == kDriveParameter.id)
        return std::uniform_real_distribution<float>(-24.0f, 24.0f)(random);
    if (pick == 2)
        return 0.5f;
    return pick % 3 == 0 ? 0.0f : 1.0f;
}

// Input samples: the test signal, with the odd NaN or infinity a host lets by.
void fillPool(Pool& pool, std::mt19937& random)
{
    const auto seed = static_cast<uint32>(random());
    for (int b = 0; b < kPool; ++b)
    {
        pool[b] = reference::testSignal(seed + static_cast<uint32>(b), 0, kMaxBlock);
        if (random() % 8 == 0)
            pool[b][random() % kMaxBlock] = random() % 2 ? std::numeric_limits<float>::quiet_NaN()
                                                         : -std::numeric_limits<float>::infinity();
    }
}

Block randomBlock(std::span<const Layout> layouts, bool first, std::mt19937& random)
{
    Block block;
    block.layout = &layouts[random() % layouts.size()];
    block.length = static_cast<std::uint32_t>(random() % 10 == 0 ? random() % 3
                                                                 : 1 + random() % (kMaxBlock - 1));
    // Every parameter set on the first block, as hosts set them all at the
    // start (the LV2 ports have no defaults of their own); then now and then
    // a few changes at random frames.
    if (first)
        for (const ParameterDefinition* definition : clap::kParameters)
            block.changes.push_back({0, definition->id, randomPlain(definition->id, random)});
    const int count = random() % 3 == 0 ? 0 : static_cast<int>(random() % 6);
    for (int e = 0; e < count; ++e)
    {
        const std::uint32_t id = clap::kParameters[random() % clap::kParameterCount]->id;
        const auto time =
            block.length == 0 ? 0u : static_cast<std::uint32_t>(random() % block.length);
        block.changes.push_back({time, id, randomPlain(id, random)});
    }
    std::stable_sort(block.changes.begin(), block.changes.end(),
                     [](const Change& a, const Change& b) { return a.time < b.time; });
    return block;
}

struct VariantCase
{
    const char* clapId;
    int channels;
    // Its index in the LV2 library.
    std::uint32_t lv2Index;
    std::span<const Layout> layouts;
    std::uint32_t seed;
};

void playAll(const VariantCase& variant)
{
    std::unique_ptr<Format> formats[] = {
        std::make_unique<ClapFormat>(variant.clapId, variant.channels),
        std::make_unique<Vst3Format>(variant.channels),
#if !defined(_WIN32)
        std::make_unique<Lv2Format>(variant.channels == 2 ? lv2::kStereoVariant : lv2::kMonoVariant,
                                    variant.lv2Index),
#endif
    };
    std::mt19937 random(variant.seed);
    Pool input;
    Pool pools[std::size(formats)];
    for (int blockIndex = 0; blockIndex < 300; ++blockIndex)
    {
        const Block block = randomBlock(variant.layouts, blockIndex == 0, random);
        fillPool(input, random);
        for (std::size_t f = 0; f < std::size(formats); ++f)
        {
            pools[f] = input;
            formats[f]->play(block, pools[f]);
            if (testing::Test::HasFatalFailure())
                return;
        }
        for (std::size_t f = 1; f < std::size(formats); ++f)
            for (int b = 0; b < kPool; ++b)
                ASSERT_EQ(reference::firstDifference<float>(pools[0][b], pools[f][b]), -1)
                    << variant.clapId << ": " << formats[f]->name() << " against "
                    << formats[0]->name() << ", block " << blockIndex << " of " << block.length
                    << ", " << block.layout->name << ", " << block.changes.size()
                    << " changes, buffer " << b;
        if (random() % 40 == 0)
            for (const auto& format : formats)
                format->restart();
    }
}

TEST(CrossFormatTest, StereoGivesTheSameBitsInEveryFormat)
{
    playAll({"example.vornhage.ferrovane.stereo", 2, 1, kStereoLayouts, 31});
}

TEST(CrossFormatTest, MonoGivesTheSameBitsInEveryFormat)
{
    playAll({"example.vornhage.ferrovane.mono", 1, 0, kMonoLayouts, 47});
}

} // namespace
} // namespace ferrovane::test
