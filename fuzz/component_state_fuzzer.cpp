// Any bytes as a saved component state: setState, then getState, then one
// block on every route. A state is taken exactly when it has 20 bytes, finite
// floats and a drive gain within the stored bound; what getState then writes follows from those bytes alone,
// and a refused state leaves the fresh values. Bypass copies, the BW routes
// stay within [-1, 1].
#include "component/component_state.h"
#include "component/qtz_effect.h"
#include "parameter_ids.h"
#include "reference/reference_player.h"

#include "base/smartpointer.h"
#include "hosting/hostapplication.h"
#include "hosting/memorystream.h"
#include "hosting/parameterchanges.h"
#include "hosting/processbuffers.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{

constexpr int32 kBlock = 16;
constexpr int32 kChannels = 2;
constexpr std::size_t kStateSize = 20;
const std::vector<uint8> kFreshState = {0x00, 0x00, 0x00, 0x3F, 0x00, 0x00, 0x80, 0x3F, 0, 0,
                                        0,    0,    0,    0,    0,    0,    0,    0,    0, 0};

void check(bool condition)
{
    if (!condition)
        std::abort();
}

float floatAt(const uint8_t* data, std::size_t at)
{
    uint32 bits = 0;
    for (int i = 3; i >= 0; --i)
        bits = bits << 8 | data[at + static_cast<std::size_t>(i)];
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// The 20 bytes that getState must write after setState took `data`.
std::vector<uint8> expectedState(const uint8_t* data)
{
    std::vector<uint8> state(data, data + 8);
    for (std::size_t at = 8; at < kStateSize; at += 4)
    {
        const bool on = (data[at + 3] & 0x80) == 0 &&
                        (data[at] | data[at + 1] | data[at + 2] | data[at + 3]) != 0;
        state.insert(state.end(), {static_cast<uint8>(on ? 1 : 0), 0, 0, 0});
    }
    return state;
}

std::vector<uint8> savedState(IComponent& component)
{
    IPtr<Hosting::MemoryStream> stream = owned(new Hosting::MemoryStream);
    check(component.getState(stream) == kResultOk);
    return stream->getData();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    IPtr<Hosting::HostApplication> host = owned(new Hosting::HostApplication);
    FUnknown* object = QTZ_Effect::createInstance(nullptr);
    check(object != nullptr);
    {
        FUnknownPtr<IComponent> component(object);
        FUnknownPtr<IAudioProcessor> processor(object);
        check(component->initialize(host->unknownCast()) == kResultOk);
        ProcessSetup setup{kRealtime, kSample32, kBlock, 48000.0};
        check(processor->setupProcessing(setup) == kResultOk);
        check(component->setActive(true) == kResultOk);

        IPtr<Hosting::MemoryStream> stream =
            owned(new Hosting::MemoryStream(std::vector<uint8>(data, data + size)));
        const bool acceptable =
            size >= kStateSize && std::isfinite(floatAt(data, 0)) &&
            std::isfinite(floatAt(data, 4)) &&
            std::fabs(floatAt(data, 4)) <= ferrovane::reference::kLargestRestoredGain;
        check(component->setState(stream) == (acceptable ? kResultOk : kResultFalse));
        check(savedState(*component) == (acceptable ? expectedState(data) : kFreshState));

        Hosting::ProcessBuffers buffers(kChannels, kBlock, Hosting::BufferLayout::kSeparate);
        Hosting::ParameterChanges changes;
        for (int32 c = 0; c < kChannels; ++c)
            for (int32 k = 0; k < kBlock; ++k)
                buffers.input(c)[k] = 4.0f * std::sin(0.3f * static_cast<float>(k + 7 * c));

        // The restored route first, then every other one by its switches.
        struct Route
        {
            bool change;
            bool bypass, hq, bw;
        };
        const Route routes[] = {{false, false, false, false}, {true, false, false, false},
                                {true, false, false, true},   {true, false, true, false},
                                {true, false, true, true},    {true, true, false, false}};
        for (const Route& route : routes)
        {
            changes.clear();
            if (route.change)
            {
                changes.addChange(kBypassId, 0, route.bypass ? 1.0 : 0.0);
                changes.addChange(kHQId, 0, route.hq ? 1.0 : 0.0);
                changes.addChange(kBWId, 0, route.bw ? 1.0 : 0.0);
            }
            ProcessData& block = buffers.data();
            block.inputParameterChanges = &changes;
            check(processor->process(block) == kResultOk);
            const std::vector<uint8> now = savedState(*component);
            const bool bypassed = now[8] != 0;
            const bool clamped = now[16] != 0;
            for (int32 c = 0; c < kChannels; ++c)
                for (int32 k = 0; k < kBlock; ++k)
                {
                    const float out = buffers.output(c)[k];
                    if (bypassed)
                        check(std::memcmp(&out, &buffers.input(c)[k], sizeof out) == 0);
                    else if (clamped)
                        check(out >= -1.0f && out <= 1.0f);
                }
        }

        // A silent block zeroes the outputs and runs nothing.
        buffers.data().inputs[0].silenceFlags = 1;
        check(processor->process(buffers.data()) == kResultOk);
        for (int32 c = 0; c < kChannels; ++c)
            for (int32 k = 0; k < kBlock; ++k)
                check(buffers.output(c)[k] == 0.0f);

        component->setActive(false);
        component->terminate();
    }
    object->release();
    return 0;
}
