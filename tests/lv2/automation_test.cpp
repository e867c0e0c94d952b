// The stereo LV2 plug-in, loaded with dlopen as a host loads it, against the
// VST 3 component through its interfaces, block by block with the settings
// changing between blocks: each run takes its control values from its first
// sample, as each VST 3 block takes its parameter changes, so the same
// settings at the same block boundaries give the same bits, across switches
// of route and bypass and the filter history they leave.
#include "../component/effect_host.h"
#include "lv2/lv2_ports.h"

#include <dlfcn.h>
#include <lv2/core/lv2.h>

#include <cstring>

namespace ferrovane::test
{
namespace
{

using namespace effecttest;

struct Block
{
    int length;
    float drive;
    float hq;
    float bw;
    float enabled;
};

// Lengths and settings that touch every route, the bypass in between and a
// block of 0 samples.
const Block kBlocks[] = {
    {37, 0.0f, 0, 0, 1},  {128, 9.0f, 1, 0, 1},   {1, -13.5f, 1, 1, 1}, {200, 18.0f, 0, 1, 1},
    {64, 18.0f, 1, 1, 0}, {300, -4.25f, 1, 0, 1}, {0, 6.0f, 1, 1, 1},   {511, 6.0f, 1, 1, 1},
    {90, 50.0f, 0, 0, 1}, {77, -18.0f, 1, 0, 1},
};

TEST(AutomationTest, EveryBlockGivesTheVst3Bits)
{
    void* library = ::dlopen(FERROVANE_LV2_BUNDLE "/Ferrovane.so", RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << ::dlerror();
    auto entry = reinterpret_cast<LV2_Descriptor_Function>(::dlsym(library, "lv2_descriptor"));
    ASSERT_NE(entry, nullptr);
    const LV2_Descriptor* descriptor = entry(1);
    ASSERT_NE(descriptor, nullptr);
    ASSERT_STREQ(descriptor->URI, lv2::kStereoVariant.uri);
    const LV2_Feature* none[] = {nullptr};
    LV2_Handle plugin =
        descriptor->instantiate(descriptor, 48000.0, FERROVANE_LV2_BUNDLE "/", none);
    ASSERT_NE(plugin, nullptr);

    constexpr int32 kMax = 512;
    float controls[lv2::kControlPortCount] = {};
    for (const lv2::ControlPort* port : lv2::kControlPorts)
        descriptor->connect_port(plugin, port->index, &controls[port->index]);
    std::vector<float> lv2Out[2] = {std::vector<float>(kMax), std::vector<float>(kMax)};

    EffectHost vst3(kMax);
    Hosting::ProcessBuffers buffers(2, kMax, Hosting::BufferLayout::kSeparate);
    uint32 seed = 11;
    for (const Block& block : kBlocks)
    {
        fillInputs(buffers, block.length, seed++);
        for (uint32 c = 0; c < 2; ++c)
        {
            descriptor->connect_port(plugin, lv2::kStereoVariant.inputPort(c), buffers.input(c));
            descriptor->connect_port(plugin, lv2::kStereoVariant.outputPort(c), lv2Out[c].data());
        }
        const float values[] = {block.drive, block.hq, block.bw, block.enabled};
        for (const lv2::ControlPort* port : lv2::kControlPorts)
        {
            controls[port->index] = values[port->index];
            int32 index = 0;
            int32 point = 0;
            vst3.changes.addParameterData(port->parameter.id, index)
                ->addPoint(0, lv2::normalizedFromPort(*port, values[port->index]), point);
        }
        descriptor->run(plugin, static_cast<uint32_t>(block.length));
        ASSERT_EQ(vst3.process(buffers.data()), kResultOk);
        for (int32 c = 0; c < 2; ++c)
            EXPECT_EQ(std::memcmp(lv2Out[c].data(), buffers.output(c),
                                  static_cast<std::size_t>(block.length) * sizeof(float)),
                      0)
                << "block of " << block.length << " at Drive " << block.drive << ", channel " << c;
    }
    descriptor->cleanup(plugin);
    ::dlclose(library);
}

} // namespace
} // namespace ferrovane::test
