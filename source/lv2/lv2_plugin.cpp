#include "lv2/lv2_plugin.h"

#include "dsp/clipper_engine.h"
#include "lv2/lv2_ports.h"

#include <new>

namespace ferrovane::lv2
{

namespace
{

constexpr std::uint32_t kMaxChannels = ClipperEngine::kChannels;

struct Instance
{
    explicit Instance(const Variant& variant)
        : variant(variant)
    {
    }

    const Variant& variant;
    const float* controls[kControlPortCount] = {};
    const float* inputs[kMaxChannels] = {};
    float* outputs[kMaxChannels] = {};
    ClipperEngine engine;
};

template <const Variant& variant>
LV2_Handle instantiate(const LV2_Descriptor*, double, const char*, const LV2_Feature* const*)
{
    static_assert(variant.inputs.size() <= kMaxChannels &&
                  variant.inputs.size() == variant.outputs.size());
    return new (std::nothrow) Instance(variant);
}

void connectPort(LV2_Handle handle, uint32_t port, void* data)
{
    auto* instance = static_cast<Instance*>(handle);
    const Variant& variant = instance->variant;
    if (port < kControlPortCount)
        instance->controls[port] = static_cast<const float*>(data);
    else if (port < variant.outputPort(0))
        instance->inputs[port - variant.inputPort(0)] = static_cast<const float*>(data);
    else if (port < variant.portCount())
        instance->outputs[port - variant.outputPort(0)] = static_cast<float*>(data);
}

void run(LV2_Handle handle, uint32_t sampleCount)
{
    auto* instance = static_cast<Instance*>(handle);
    for (const ControlPort* port : kControlPorts)
    {
        const float* value = instance->controls[port->index];
        if (value != nullptr)
            instance->engine.setNormalized(port->parameter.id, normalizedFromPort(*port, *value));
    }
    EngineBlock block;
    block.inputs = instance->inputs;
    block.inputChannels = static_cast<int>(instance->variant.channels());
    block.outputs = instance->outputs;
    block.outputChannels = static_cast<int>(instance->variant.channels());
    block.frames = sampleCount;
    instance->engine.process(block);
}

void cleanup(LV2_Handle handle)
{
    delete static_cast<Instance*>(handle);
}

template <const Variant& variant>
constexpr LV2_Descriptor describe()
{
    // Activation changes nothing in the processing, as the component's
    // setActive does not: no activate or deactivate.
    return {variant.uri, instantiate<variant>, connectPort, nullptr, run, nullptr, cleanup,
            nullptr};
}

constexpr LV2_Descriptor kDescriptors[] = {describe<kMonoVariant>(), describe<kStereoVariant>()};
static_assert(std::size(kDescriptors) == std::size(kVariants));

} // namespace

const LV2_Descriptor* pluginDescriptor(uint32_t index)
{
    return index < std::size(kDescriptors) ? &kDescriptors[index] : nullptr;
}

} // namespace ferrovane::lv2
