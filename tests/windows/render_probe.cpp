// render_probe MODULE OUTPUT: loads the plug-in module as a host does and
// plays one fixed session through its component, mono and stereo, over every
// route (base rate, HQ, BW, both, bypass) and a sweep of Drive values, then
// writes every output sample as it came (32-bit floats, little-endian) to
// OUTPUT. The same program built for Linux and for Windows must write the
// same bytes. The input is made with integer arithmetic only, so that it is
// the same on every platform without relying on their maths libraries.
#include "base/fuid.h"
#include "base/smartpointer.h"
#include "hosting/hostapplication.h"
#include "hosting/module.h"
#include "hosting/parameterchanges.h"
#include "hosting/processbuffers.h"
#include "parameter_ids.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/vstspeaker.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace Steinberg::Vst::Hosting;

namespace
{

constexpr int32 kMaxBlock = 256;
constexpr int kSweepSteps = 48;

const FUID kComponentId(0xA3247FF5, 0x07744575, 0x84906710, 0x687690D6);

// A loud sawtooth with a little noise: every route clips.
float inputSample(uint32 time, int32 channel)
{
    const uint32 period = channel == 0 ? 109u : 73u;
    const int32 saw = static_cast<int32>((time % period) * 2u) - static_cast<int32>(period);
    uint32 noise = (time * 2654435761u) ^ (static_cast<uint32>(channel) * 40503u);
    noise ^= noise >> 15;
    const float level = static_cast<float>(saw) / static_cast<float>(period);
    return 1.5f * level + static_cast<float>(noise & 0xFFFFu) / 65536.0f * 0.03125f;
}

bool fail(const std::string& why)
{
    std::fprintf(stderr, "render_probe: %s\n", why.c_str());
    return false;
}

struct Block
{
    int32 samples;
    std::vector<std::pair<ParamID, ParamValue>> changes;
};

// The routes in turn, each across a sweep of Drive values and block lengths.
std::vector<Block> session()
{
    std::vector<Block> blocks;
    const ParamValue routes[][3] = {
        {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 1, 1},
    };
    for (const auto& route : routes)
    {
        blocks.push_back({0, {{kHQId, route[0]}, {kBWId, route[1]}, {kBypassId, route[2]}}});
        for (int step = 0; step <= kSweepSteps; ++step)
        {
            const ParamValue drive = static_cast<ParamValue>(step) / kSweepSteps;
            blocks.push_back({1 + (step * 37) % kMaxBlock, {{kDriveId, drive}}});
        }
    }
    return blocks;
}

bool play(IPluginFactory* factory, int32 channels, std::vector<float>& out)
{
    IPtr<HostApplication> host = owned(new HostApplication);
    void* obj = nullptr;
    if (factory->createInstance(reinterpret_cast<const char*>(kComponentId.toTUID()),
                                reinterpret_cast<const char*>(IComponent::iid), &obj) != kResultOk)
        return fail("no component");
    IPtr<IComponent> component = owned(static_cast<IComponent*>(obj));
    FUnknownPtr<IAudioProcessor> processor(component.get());
    if (!processor || component->initialize(host->unknownCast()) != kResultOk)
        return fail("component does not initialize");
    SpeakerArrangement arrangement = channels == 1 ? SpeakerArr::kMono : SpeakerArr::kStereo;
    ProcessSetup setup{kRealtime, kSample32, kMaxBlock, 44100.0};
    if (processor->setBusArrangements(&arrangement, 1, &arrangement, 1) != kResultOk ||
        processor->setupProcessing(setup) != kResultOk || component->setActive(true) != kResultOk)
        return fail("component does not set up");
    processor->setProcessing(true);

    ProcessBuffers buffers(channels, kMaxBlock, BufferLayout::kSeparate);
    IPtr<ParameterChanges> changes = owned(new ParameterChanges);
    buffers.data().inputParameterChanges = changes;
    uint32 time = 0;
    for (const Block& block : session())
    {
        changes->clear();
        for (const auto& [id, value] : block.changes)
            changes->addChange(id, 0, value);
        buffers.setNumSamples(block.samples);
        for (int32 c = 0; c < channels; ++c)
        {
            for (int32 i = 0; i < block.samples; ++i)
                buffers.input(c)[i] = inputSample(time + static_cast<uint32>(i), c);
        }
        if (processor->process(buffers.data()) != kResultOk)
            return fail("process refused a block");
        for (int32 c = 0; c < channels; ++c)
            out.insert(out.end(), buffers.output(c), buffers.output(c) + block.samples);
        time += static_cast<uint32>(block.samples);
    }
    processor->setProcessing(false);
    component->setActive(false);
    component->terminate();
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: render_probe MODULE OUTPUT\n");
        return 2;
    }
    std::string error;
    std::unique_ptr<Module> module = Module::load(argv[1], error);
    if (!module)
    {
        fail(std::string(argv[1]) + ": " + error);
        return 1;
    }
    std::vector<float> out;
    if (!play(module->getFactory(), 1, out) || !play(module->getFactory(), 2, out))
        return 1;
    std::vector<unsigned char> bytes(out.size() * 4);
    for (std::size_t i = 0; i < out.size(); ++i)
    {
        uint32 bits = 0;
        std::memcpy(&bits, &out[i], 4);
        for (int b = 0; b < 4; ++b)
            bytes[4 * i + static_cast<std::size_t>(b)] =
                static_cast<unsigned char>(bits >> (8 * b));
    }
    FILE* file = std::fopen(argv[2], "wb");
    if (file == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() ||
        std::fclose(file) != 0)
    {
        fail(std::string("cannot write ") + argv[2]);
        return 1;
    }
    return 0;
}
