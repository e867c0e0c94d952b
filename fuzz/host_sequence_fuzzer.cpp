// The input's bytes choose a sequence of host calls (host_calls.h) on one
// QTZ_Effect and QTZ_Controller pair, with any arguments and block shapes,
// in any order. Checked: nothing crashes or leaks; process answers kResultOk;
// no call writes outside the buffers it was given (each buffer is an
// allocation of its own, watched by AddressSanitizer) or into an input that
// is not also the output; with finite input and the BW clamp or Bypass on,
// every output sample is finite.
#include "component/qtz_effect.h"
#include "controller/qtz_controller.h"
#include "fuzz_input.h"
#include "host_calls.h"

#include "base/smartpointer.h"
#include "base/ustring.h"
#include "hosting/componentconnection.h"
#include "hosting/faultystream.h"
#include "hosting/hostapplication.h"
#include "hosting/parameterchanges.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;
using ferrovane::fuzz::FuzzInput;
using ferrovane::fuzz::HostCall;

namespace
{

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// Beyond this the fuzzer spends its time in the filters rather than in the calls.
constexpr int32 kLargestAnnouncedBlock = 1024;
// Blocks run up to this many times the announced length.
constexpr int32 kOverlongFactor = 4;
constexpr std::size_t kStateSize = 20;

IPtr<FUnknown> newComponent()
{
    FUnknown* created = QTZ_Effect::createInstance(nullptr);
    check(created != nullptr);
    return owned(created);
}

// One bus of a block: channel buffers that are allocations of their own.
struct Bus
{
    std::vector<std::unique_ptr<float[]>> storage;
    std::vector<float*> channels;
    AudioBusBuffers buffers{};
};

// Reads a block's shape, signal and parameter changes from the input:
// bus counts, each bus's channel count (bit 7: no channel array) and
// silence flags, each output channel's buffer (own, none, or in place), the
// length, the signal and the parameter changes.
class Block
{
public:
    Block(FuzzInput& input, int32 announced)
    {
        inputs.resize(input.choose(4));
        outputs.resize(input.choose(4));
        for (std::vector<Bus>* list : {&inputs, &outputs})
            for (Bus& bus : *list)
            {
                const uint8 shape = input.take<uint8>();
                bus.channels.resize(shape % 4);
                bus.buffers.numChannels = static_cast<int32>(bus.channels.size());
                bus.buffers.channelBuffers32 = (shape & 0x80) != 0 ? nullptr : bus.channels.data();
                if (input.flag())
                    bus.buffers.silenceFlags = input.take<uint64>();
            }
        enum Buffer
        {
            kOwn,
            kNone,
            kInPlace
        };
        std::vector<std::vector<Buffer>> outputChoice;
        for (Bus& bus : outputs)
        {
            outputChoice.emplace_back();
            for (std::size_t c = 0; c < bus.channels.size(); ++c)
                outputChoice.back().push_back(static_cast<Buffer>(input.choose(3)));
        }

        switch (input.choose(4))
        {
        case 0:
            length = input.take<int32>();
            if (length > 0)
                length %= kOverlongFactor * announced + 1;
            break;
        case 1:
            length = input.take<uint8>();
            break;
        case 2:
            length = announced;
            break;
        default:
            length = kOverlongFactor * announced;
            break;
        }
        const std::size_t room = static_cast<std::size_t>(std::max(length, 0));

        float scale = 1.0f;
        bool spike = false;
        switch (input.choose(4))
        {
        case 0:
            scale = 8.0f;
            break;
        case 1:
            scale = input.take<float>();
            break;
        case 2:
            spike = true;
            break;
        default:
            break;
        }
        for (Bus& bus : inputs)
            for (std::size_t c = 0; c < bus.channels.size(); ++c)
            {
                bus.storage.emplace_back(new float[room]);
                float* samples = bus.storage.back().get();
                // Full scale and beyond in both directions, cheaply.
                uint32 noise = 2463534242u + static_cast<uint32>(c);
                for (std::size_t k = 0; k < room; ++k)
                {
                    noise = noise * 1664525u + 1013904223u;
                    samples[k] = scale * (static_cast<float>(noise >> 8) / 8388608.0f - 1.0f);
                }
                if (spike && room > 0)
                    samples[room / 2] = std::numeric_limits<float>::quiet_NaN();
                bus.channels[c] = samples;
                inputCopies.emplace_back(samples, samples + room);
                finiteInput = finiteInput && std::all_of(samples, samples + room,
                                                         [](float s) { return std::isfinite(s); });
            }
        for (std::size_t b = 0; b < outputs.size(); ++b)
        {
            Bus& bus = outputs[b];
            for (std::size_t c = 0; c < bus.channels.size(); ++c)
            {
                const Buffer choice = outputChoice[b][c];
                if (choice == kInPlace && b == 0 && !inputs.empty() &&
                    c < inputs[0].channels.size())
                    bus.channels[c] = inputs[0].channels[c];
                else if (choice == kNone)
                    bus.channels[c] = nullptr;
                else
                {
                    bus.storage.emplace_back(new float[room]);
                    std::fill(bus.storage.back().get(), bus.storage.back().get() + room, 0.5f);
                    bus.channels[c] = bus.storage.back().get();
                }
            }
        }

        const uint8 changeShape = input.take<uint8>();
        const int32 queues = (changeShape >> 1) % 5;
        for (int32 q = 0; q < queues; ++q)
        {
            static constexpr ParamID kIds[] = {0, 2, 3, 4, 1};
            const unsigned idChoice = input.choose(6);
            const ParamID id = idChoice < 5 ? kIds[idChoice] : input.take<uint32>();
            Hosting::ParamValueQueue* queue = changes.appendQueue(id);
            const int32 points = static_cast<int32>(input.choose(4));
            for (int32 p = 0; p < points && queue != nullptr; ++p)
            {
                const int32 offset = input.take<int32>();
                ParamValue value = 0.0;
                switch (input.choose(4))
                {
                case 0:
                    value = input.take<double>();
                    break;
                case 1:
                    value = 1.0;
                    break;
                case 2:
                    value = input.take<uint8>() / 255.0;
                    break;
                default:
                    break;
                }
                int32 index = 0;
                queue->addPoint(offset, value, index);
            }
        }

        data.processMode = kRealtime;
        data.symbolicSampleSize = kSample32;
        data.numSamples = length;
        data.numInputs = static_cast<int32>(inputs.size());
        data.numOutputs = static_cast<int32>(outputs.size());
        for (Bus& bus : inputs)
            inputBuffers.push_back(bus.buffers);
        for (Bus& bus : outputs)
            outputBuffers.push_back(bus.buffers);
        data.inputs = inputBuffers.empty() ? nullptr : inputBuffers.data();
        data.outputs = outputBuffers.empty() ? nullptr : outputBuffers.data();
        data.inputParameterChanges = (changeShape & 1) != 0 ? nullptr : &changes;
    }

    // The inputs are as they were, except where an output is the same buffer.
    void checkInputsKept() const
    {
        std::size_t copy = 0;
        for (const Bus& bus : inputs)
            for (std::size_t c = 0; c < bus.channels.size(); ++c, ++copy)
            {
                const bool inPlace = !outputs.empty() && &bus == &inputs[0] &&
                                     c < outputs[0].channels.size() &&
                                     outputs[0].channels[c] == bus.channels[c];
                if (!inPlace && !inputCopies[copy].empty())
                    check(std::memcmp(bus.channels[c], inputCopies[copy].data(),
                                      inputCopies[copy].size() * sizeof(float)) == 0);
            }
    }

    void checkOutputsFinite() const
    {
        const std::size_t room = static_cast<std::size_t>(std::max(length, 0));
        for (const Bus& bus : outputs)
            for (const float* channel : bus.channels)
                if (channel != nullptr)
                    check(std::all_of(channel, channel + room,
                                      [](float s) { return std::isfinite(s); }));
    }

    ProcessData data{};
    bool finiteInput = true;

private:
    std::vector<Bus> inputs;
    std::vector<Bus> outputs;
    std::vector<std::vector<float>> inputCopies;
    std::vector<AudioBusBuffers> inputBuffers;
    std::vector<AudioBusBuffers> outputBuffers;
    Hosting::ParameterChanges changes{8, 8};
    int32 length = 0;
};

class Session
{
public:
    void run(FuzzInput& input)
    {
        while (!input.empty())
            call(static_cast<HostCall>(input.choose(static_cast<unsigned>(HostCall::kCount))),
                 input);
        // Hosts have gone away without terminating; every object must still go.
        connection.disconnect();
    }

private:
    FUnknownPtr<IComponent> component() const { return FUnknownPtr<IComponent>(effect.get()); }
    FUnknownPtr<IAudioProcessor> processor() const
    {
        return FUnknownPtr<IAudioProcessor>(effect.get());
    }

    FUnknown* contextFor(FuzzInput& input)
    {
        switch (input.choose(3))
        {
        case 0:
            return host->unknownCast();
        case 1:
            return nullptr;
        default:
            return notAHost->unknownCast();
        }
    }

    std::vector<uint8> savedState()
    {
        IPtr<Hosting::MemoryStream> stream = owned(new Hosting::MemoryStream);
        check(component()->getState(stream) == kResultOk);
        check(stream->getData().size() == kStateSize);
        return stream->getData();
    }

    void call(HostCall which, FuzzInput& input)
    {
        switch (which)
        {
        case HostCall::kInitialize:
            component()->initialize(contextFor(input));
            break;
        case HostCall::kInitializeController:
            controller->initialize(contextFor(input));
            break;
        case HostCall::kConnect:
            if (connection.isConnected())
                connection.disconnect();
            else
                connection.connect(effect.get(), controller->unknownCast());
            break;
        case HostCall::kSetBusArrangements:
            setBusArrangements(input);
            break;
        case HostCall::kSetupProcessing:
            setupProcessing(input);
            break;
        case HostCall::kSetActive:
            component()->setActive(input.flag());
            break;
        case HostCall::kSetProcessing:
            processor()->setProcessing(input.flag());
            break;
        case HostCall::kProcess:
            process(input);
            break;
        case HostCall::kSetState:
        {
            const bool pastEnd = input.flag();
            IPtr<Hosting::FaultyStream> stream = owned(new Hosting::FaultyStream(
                {.readsSucceedPastEnd = pastEnd}, input.bytes(input.take<uint8>())));
            component()->setState(stream);
            break;
        }
        case HostCall::kGetState:
            if (input.flag())
                check(component()->getState(nullptr) == kInvalidArgument);
            else
                savedState();
            break;
        case HostCall::kTerminate:
            component()->terminate();
            break;
        case HostCall::kTerminateController:
            controller->terminate();
            break;
        case HostCall::kRelease:
            effect = newComponent();
            break;
        case HostCall::kReleaseController:
            controller = owned(new QTZ_Controller);
            break;
        case HostCall::kMirrorState:
        {
            IPtr<Hosting::MemoryStream> stream = owned(new Hosting::MemoryStream(savedState()));
            check(controller->setComponentState(stream) == kResultOk);
            checkControllerTexts();
            break;
        }
        case HostCall::kSetParameter:
        {
            const ParamID id = input.take<uint32>();
            controller->setParamNormalized(id, input.take<double>());
            checkControllerTexts();
            break;
        }
        case HostCall::kCount:
            break;
        }
    }

    void setBusArrangements(FuzzInput& input)
    {
        const int8_t numIns = input.take<int8_t>();
        const int8_t numOuts = input.take<int8_t>();
        auto arrangements = [&input](int8_t count)
        {
            std::unique_ptr<SpeakerArrangement[]> list;
            if (count < 0)
                return list;
            list.reset(new SpeakerArrangement[static_cast<std::size_t>(count)]);
            static constexpr SpeakerArrangement kKnown[] = {SpeakerArr::kMono, SpeakerArr::kStereo,
                                                            0x3F, 0};
            for (int8_t i = 0; i < count; ++i)
            {
                const unsigned choice = input.choose(5);
                list[static_cast<std::size_t>(i)] =
                    choice < 4 ? kKnown[choice] : input.take<SpeakerArrangement>();
            }
            return list;
        };
        auto ins = arrangements(numIns);
        auto outs = arrangements(numOuts);
        processor()->setBusArrangements(ins.get(), numIns, outs.get(), numOuts);
    }

    void setupProcessing(FuzzInput& input)
    {
        ProcessSetup setup{};
        setup.processMode = input.take<int32>();
        const unsigned size = input.choose(3);
        setup.symbolicSampleSize = size == 0   ? kSample32
                                   : size == 1 ? kSample64
                                               : input.take<int32>();
        const uint8 length = input.take<uint8>();
        setup.maxSamplesPerBlock = length == 0 ? input.take<int32>() : 16 * length;
        setup.maxSamplesPerBlock = std::min(setup.maxSamplesPerBlock, kLargestAnnouncedBlock);
        setup.sampleRate = input.take<double>();
        if (processor()->setupProcessing(setup) == kResultOk)
            announced = std::max(setup.maxSamplesPerBlock, 1);
    }

    void process(FuzzInput& input)
    {
        Block block(input, announced);
        check(processor()->process(block.data) == kResultOk);
        block.checkInputsKept();
        const std::vector<uint8> state = savedState();
        const bool bypass = state[8] != 0;
        const bool bw = state[16] != 0;
        if (block.finiteInput && (bypass || bw))
            block.checkOutputsFinite();
    }

    void checkControllerTexts()
    {
        for (int32 index = 0; index < controller->getParameterCount(); ++index)
        {
            ParameterInfo info{};
            check(controller->getParameterInfo(index, info) == kResultOk);
            String128 text;
            std::fill(std::begin(text), std::end(text), u'#');
            check(controller->getParamStringByValue(
                      info.id, controller->getParamNormalized(info.id), text) == kResultOk);
            check(strnlen16(text, kString128Units) < kString128Units);
        }
    }

    IPtr<Hosting::HostApplication> host = owned(new Hosting::HostApplication);
    // A context that is no host application.
    IPtr<Hosting::MemoryStream> notAHost = owned(new Hosting::MemoryStream);
    IPtr<FUnknown> effect = newComponent();
    IPtr<QTZ_Controller> controller = owned(new QTZ_Controller);
    Hosting::ComponentConnection connection;
    // The block length of the last set-up that the component took.
    int32 announced = 1024;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    FuzzInput input(data, size);
    Session session;
    session.run(input);
    return 0;
}
