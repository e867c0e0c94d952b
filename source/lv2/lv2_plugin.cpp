#include "lv2/lv2_plugin.h"

#include "dsp/channel_routes.h"
#include "dsp/drive_gain.h"
#include "component/read_parameter_changes.h"
#include "lv2/lv2_ports.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>
#include <new>

namespace ferrovane::lv2
{

namespace
{

// Filters for the widest variant.
constexpr std::uint32_t kMaxChannels = 2;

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

    // The processing values, starting at the parameters' defaults as the
    // component's do. Only run touches them; they are atomics because the
    // component's helper that applies a value, shared here, takes atomics.
    std::atomic<double> drive{kDriveParameter.defaultNormalized};
    std::atomic<double> driveGain{driveGainFromDrive(kDriveParameter.defaultNormalized)};
    std::atomic<bool> bypass{switchIsOn(kBypassParameter.defaultNormalized)};
    std::atomic<bool> hq{switchIsOn(kHQParameter.defaultNormalized)};
    std::atomic<bool> bw{switchIsOn(kBWParameter.defaultNormalized)};
    ChannelFilters filters[kMaxChannels];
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

void readControls(Instance& instance)
{
    for (const ControlPort* port : kControlPorts)
    {
        const float* value = instance.controls[port->index];
        if (value != nullptr)
            applyParameterValue(port->parameter.id, normalizedFromPort(*port, *value),
                                instance.drive, instance.driveGain, instance.bypass, instance.hq,
                                instance.bw);
    }
}

// n samples of every channel, as the component processes one block.
void processBlock(Instance& instance, std::uint32_t offset, int n)
{
    const bool bypassed = instance.bypass.load();
    RouteChannel routed[kMaxChannels];
    std::size_t routedCount = 0;
    for (std::uint32_t c = 0; c < instance.variant.channels(); ++c)
    {
        float* output = instance.outputs[c];
        const float* input = instance.inputs[c];
        if (output == nullptr)
            continue;
        output += offset;
        if (input == nullptr)
            std::fill(output, output + n, 0.0f);
        else if (bypassed)
        {
            if (output != input + offset)
                std::memmove(output, input + offset, static_cast<std::size_t>(n) * sizeof(float));
        }
        else
            routed[routedCount++] = {input + offset, output, &instance.filters[c]};
    }
    processRoute(instance.hq.load(), instance.bw.load(), std::span(routed, routedCount), n,
                 instance.driveGain.load());
}

void run(LV2_Handle handle, uint32_t sampleCount)
{
    auto* instance = static_cast<Instance*>(handle);
    readControls(*instance);
    // The kernel counts samples in int; the routes give the same bits in
    // pieces as in one.
    constexpr std::uint32_t kLongest = std::numeric_limits<int>::max();
    for (std::uint32_t offset = 0, left = sampleCount; left > 0;)
    {
        const std::uint32_t n = std::min(left, kLongest);
        processBlock(*instance, offset, static_cast<int>(n));
        offset += n;
        left -= n;
    }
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
