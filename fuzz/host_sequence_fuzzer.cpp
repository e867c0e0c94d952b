// The input's bytes choose a sequence of host calls (host_calls.h) on one
// QTZ_Effect and QTZ_Controller pair, with any arguments and block shapes,
// in any order, each block on the instruction set that the input names.
// Checked: nothing crashes or leaks; process answers kResultOk and leaves
// every buffer of the block (inputs, outputs, shared, in place or crossed)
// and every silence flag as the reference model of the component's rules
// leaves them, bit for bit; setState takes exactly the states the rules take;
// getState writes the model's values; no call writes outside the buffers it
// was given (each an allocation of its own, watched by AddressSanitizer).
#include "fuzz_check.h"
#include "component/component_state.h"
#include "component/qtz_effect.h"
#include "controller/qtz_controller.h"
#include "dsp/instruction_set.h"
#include "fuzz_input.h"
#include "host_calls.h"

#include "base/smartpointer.h"
#include "base/ustring.h"
#include "hosting/componentconnection.h"
#include "hosting/hostapplication.h"
#include "hosting/parameterchanges.h"
#include "reference/reference_process.h"
#include "reference/same_bits.h"
#include "support/faulty_stream.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;
using ferrovane::fuzz::FuzzInput;
using ferrovane::fuzz::HostCall;
using ferrovane::fuzz::kInputLevels;
using ferrovane::fuzz::kInsertedSamples;
using ferrovane::fuzz::kPointValues;

namespace
{

// Beyond this the fuzzer spends its time in the filters rather than in the calls.
constexpr int32 kLargestAnnouncedBlock = 1024;
// Blocks run up to this many times the announced length.
constexpr int32 kOverlongFactor = 4;
constexpr int32 kNoBuffer = -1;

IPtr<FUnknown> newComponent()
{
    FUnknown* created = QTZ_Effect::createInstance(nullptr);
    FUZZ_CHECK(created != nullptr);
    return owned(created);
}

// The shape and contents of one block as the input chooses them: the buses,
// each channel's buffer by its index among the block's buffers (kNoBuffer for
// a null pointer) so that channels can share buffers, the buffers' samples,
// the length, the parameter changes and the instruction set to run it on.
struct BlockShape
{
    struct Bus
    {
        std::vector<int32> channels;
        bool noChannelArray = false;
        uint64 silenceFlags = 0;
    };

    BlockShape(FuzzInput& input, int32 announced)
        : set(ferrovane::kInstructionSets[input.choose(
              static_cast<unsigned>(std::size(ferrovane::kInstructionSets)))])
    {
        inputs.resize(input.choose(4));
        outputs.resize(input.choose(4));
        for (std::vector<Bus>* list : {&inputs, &outputs})
            for (Bus& bus : *list)
            {
                const uint8 shape = input.take<uint8>();
                bus.channels.resize(shape % 4);
                bus.noChannelArray = (shape & 0x80) != 0;
                if (input.flag())
                    bus.silenceFlags = input.take<uint64>();
            }
        readLength(input, announced);
        const auto newBuffer = [this]
        {
            return buffers++;
        };
        const auto anyBuffer = [&]
        {
            return buffers == 0 ? newBuffer() : static_cast<int32>(input.take<uint8>() % buffers);
        };
        for (Bus& bus : inputs)
            for (int32& buffer : bus.channels)
            {
                switch (input.choose(3))
                {
                case 0:
                    buffer = newBuffer();
                    break;
                case 1:
                    buffer = kNoBuffer;
                    break;
                default:
                    buffer = anyBuffer();
                    break;
                }
            }
        const int32 inputBuffers = buffers;
        const auto firstInput = [this](std::size_t c)
        {
            return inputs.empty() || c >= inputs[0].channels.size() ? kNoBuffer
                                                                    : inputs[0].channels[c];
        };
        for (Bus& bus : outputs)
            for (std::size_t c = 0; c < bus.channels.size(); ++c)
            {
                int32 buffer = kNoBuffer;
                switch (input.choose(5))
                {
                case 1:
                    break;
                case 2: // in place
                    buffer = firstInput(c);
                    break;
                case 3: // crossed
                    buffer = firstInput(c ^ 1);
                    break;
                case 4:
                    buffer = anyBuffer();
                    break;
                default:
                    buffer = newBuffer();
                    break;
                }
                bus.channels[c] = buffer;
            }
        readSamples(input, inputBuffers);
        readChanges(input);
    }

    void readLength(FuzzInput& input, int32 announced)
    {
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
    }

    // Noise at a chosen level in the inputs, with single values inserted;
    // the other buffers start at a value no route writes.
    void readSamples(FuzzInput& input, int32 inputBuffers)
    {
        const std::size_t room = static_cast<std::size_t>(std::max(length, 0));
        const unsigned levelChoice =
            input.choose(static_cast<unsigned>(std::size(kInputLevels)) + 1);
        const float level =
            levelChoice < std::size(kInputLevels) ? kInputLevels[levelChoice] : input.take<float>();
        samples.resize(static_cast<std::size_t>(buffers));
        for (int32 b = 0; b < buffers; ++b)
        {
            std::vector<float>& buffer = samples[static_cast<std::size_t>(b)];
            buffer.assign(room, 0.5f);
            uint32 noise = 2463534242u + static_cast<uint32>(b);
            for (std::size_t k = 0; b < inputBuffers && k < room; ++k)
            {
                noise = noise * 1664525u + 1013904223u;
                buffer[k] = level * (static_cast<float>(noise >> 8) / 8388608.0f - 1.0f);
            }
        }
        const unsigned inserted = input.choose(4);
        for (unsigned i = 0; i < inserted && inputBuffers > 0 && room > 0; ++i)
        {
            std::vector<float>& buffer =
                samples[input.take<uint8>() % static_cast<std::size_t>(inputBuffers)];
            const std::size_t at = input.take<uint16>() % room;
            buffer[at] =
                kInsertedSamples[input.choose(static_cast<unsigned>(std::size(kInsertedSamples)))];
        }
    }

    void readChanges(FuzzInput& input)
    {
        const uint8 changeShape = input.take<uint8>();
        withChanges = (changeShape & 1) == 0;
        const int32 queues = (changeShape >> 1) % 7;
        for (int32 q = 0; q < queues; ++q)
        {
            static constexpr ParamID kIds[] = {0, 2, 3, 4, 1};
            const unsigned idChoice = input.choose(static_cast<unsigned>(std::size(kIds)) + 1);
            const ParamID id = idChoice < std::size(kIds) ? kIds[idChoice] : input.take<uint32>();
            Hosting::ParamValueQueue* queue = changes.appendQueue(id);
            const int32 points = static_cast<int32>(input.choose(5));
            for (int32 p = 0; p < points && queue != nullptr; ++p)
            {
                const int32 offset = input.take<uint16>();
                const unsigned valueChoice =
                    input.choose(static_cast<unsigned>(std::size(kPointValues)) + 2);
                const ParamValue value =
                    valueChoice < std::size(kPointValues)    ? kPointValues[valueChoice]
                    : valueChoice == std::size(kPointValues) ? input.take<uint8>() / 255.0
                                                             : input.take<double>();
                int32 index = 0;
                queue->addPoint(offset, value, index);
            }
        }
    }

    ferrovane::InstructionSet set;
    std::vector<Bus> inputs;
    std::vector<Bus> outputs;
    int32 buffers = 0;
    std::vector<std::vector<float>> samples;
    int32 length = 0;
    bool withChanges = true;
    Hosting::ParameterChanges changes{8, 8};
};

// A block of the shape's buffers, each an allocation of its own (watched by
// AddressSanitizer) holding the shape's samples, and its ProcessData.
class Block
{
public:
    explicit Block(BlockShape& shape)
    {
        for (const std::vector<float>& samples : shape.samples)
        {
            storage.emplace_back(new float[samples.size()]);
            std::copy(samples.begin(), samples.end(), storage.back().get());
        }
        room = static_cast<std::size_t>(std::max(shape.length, 0));
        for (auto [buses, list] :
             {std::pair{&shape.inputs, &inputs}, std::pair{&shape.outputs, &outputs}})
        {
            for (const BlockShape::Bus& bus : *buses)
            {
                list->emplace_back();
                for (int32 buffer : bus.channels)
                    list->back().push_back(buffer == kNoBuffer
                                               ? nullptr
                                               : storage[static_cast<std::size_t>(buffer)].get());
            }
        }
        for (std::size_t b = 0; b < inputs.size(); ++b)
            inputBuffers.push_back(busBuffers(shape.inputs[b], inputs[b]));
        for (std::size_t b = 0; b < outputs.size(); ++b)
            outputBuffers.push_back(busBuffers(shape.outputs[b], outputs[b]));

        data.processMode = kRealtime;
        data.symbolicSampleSize = kSample32;
        data.numSamples = shape.length;
        data.numInputs = static_cast<int32>(inputBuffers.size());
        data.numOutputs = static_cast<int32>(outputBuffers.size());
        data.inputs = inputBuffers.empty() ? nullptr : inputBuffers.data();
        data.outputs = outputBuffers.empty() ? nullptr : outputBuffers.data();
        data.inputParameterChanges = shape.withChanges ? &shape.changes : nullptr;
    }

    // Every buffer and every bus's silence flags the same as in other, a NaN
    // counting as any other NaN.
    bool sameAs(const Block& other) const
    {
        for (std::size_t b = 0; b < storage.size(); ++b)
            for (std::size_t k = 0; k < room; ++k)
            {
                const float mine = storage[b][k];
                const float theirs = other.storage[b][k];
                if (!ferrovane::reference::sameBits(mine, theirs) &&
                    !(std::isnan(mine) && std::isnan(theirs)))
                {
                    std::fprintf(stderr,
                                 "host_sequence: buffer %zu of %zu, sample %zu of %zu: %.9g, "
                                 "expected %.9g\n",
                                 b, storage.size(), k, room, mine, theirs);
                    return false;
                }
            }
        const auto sameFlags =
            [](const std::vector<AudioBusBuffers>& mine, const std::vector<AudioBusBuffers>& theirs)
        {
            for (std::size_t b = 0; b < mine.size(); ++b)
                if (mine[b].silenceFlags != theirs[b].silenceFlags)
                {
                    std::fprintf(stderr, "host_sequence: silence flags of bus %zu differ\n", b);
                    return false;
                }
            return true;
        };
        return sameFlags(inputBuffers, other.inputBuffers) &&
               sameFlags(outputBuffers, other.outputBuffers);
    }

    ProcessData data{};

private:
    static AudioBusBuffers busBuffers(const BlockShape::Bus& shape, std::vector<float*>& channels)
    {
        AudioBusBuffers buffers{};
        buffers.numChannels = static_cast<int32>(channels.size());
        buffers.silenceFlags = shape.silenceFlags;
        buffers.channelBuffers32 = shape.noChannelArray ? nullptr : channels.data();
        return buffers;
    }

    std::vector<std::unique_ptr<float[]>> storage;
    std::size_t room = 0;
    std::vector<std::vector<float*>> inputs;
    std::vector<std::vector<float*>> outputs;
    std::vector<AudioBusBuffers> inputBuffers;
    std::vector<AudioBusBuffers> outputBuffers;
};

// What setState must do with these bytes: refuse them (false), or take them
// into the model. Missing bytes read as zeros where the stream reports
// success past its end.
bool restoreModel(std::vector<uint8> bytes, bool readsSucceedPastEnd,
                  ferrovane::reference::Player& model)
{
    using namespace ferrovane;
    if (bytes.size() < kComponentStateBytes && !readsSucceedPastEnd)
        return false;
    bytes.resize(std::max<std::size_t>(bytes.size(), kComponentStateBytes));
    ComponentStateBytes stored;
    std::copy_n(bytes.begin(), stored.size(), stored.begin());
    const ComponentState state = decodeComponentState(stored);
    if (!std::isfinite(state.drive) || !std::isfinite(state.driveGain) ||
        std::fabs(state.driveGain) > reference::kLargestRestoredGain)
        return false;
    model.drive = state.drive;
    model.driveGain = state.driveGain;
    // A stored switch is on above 0, negative values off.
    model.bypass = state.bypass > 0;
    model.hq = state.hq > 0;
    model.bw = state.bw > 0;
    return true;
}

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

    // What getState writes, after checking it against the model.
    std::vector<uint8> savedState()
    {
        using namespace ferrovane;
        IPtr<Hosting::MemoryStream> stream = owned(new Hosting::MemoryStream);
        FUZZ_CHECK(component()->getState(stream) == kResultOk);
        const std::vector<uint8>& bytes = stream->getData();
        FUZZ_CHECK(bytes.size() == kComponentStateBytes);
        ComponentStateBytes stored;
        std::copy(bytes.begin(), bytes.end(), stored.begin());
        const ComponentState state = decodeComponentState(stored);
        FUZZ_CHECK(reference::sameBits(state.drive, static_cast<float>(model.drive)));
        FUZZ_CHECK(reference::sameBits(state.driveGain, static_cast<float>(model.driveGain)));
        FUZZ_CHECK(state.bypass == storedSwitch(model.bypass));
        FUZZ_CHECK(state.hq == storedSwitch(model.hq));
        FUZZ_CHECK(state.bw == storedSwitch(model.bw));
        return bytes;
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
            const std::vector<uint8> bytes = input.bytes(input.take<uint8>());
            IPtr<Hosting::FaultyStream> stream =
                owned(new Hosting::FaultyStream({.readsSucceedPastEnd = pastEnd}, bytes));
            const bool taken = restoreModel(bytes, pastEnd, model);
            FUZZ_CHECK(component()->setState(stream) == (taken ? kResultOk : kResultFalse));
            savedState();
            break;
        }
        case HostCall::kGetState:
            if (input.flag())
                FUZZ_CHECK(component()->getState(nullptr) == kInvalidArgument);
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
            model = ferrovane::reference::Player(QTZ_Effect::kFilterChannels);
            break;
        case HostCall::kReleaseController:
            controller = owned(new QTZ_Controller);
            break;
        case HostCall::kMirrorState:
        {
            IPtr<Hosting::MemoryStream> stream = owned(new Hosting::MemoryStream(savedState()));
            FUZZ_CHECK(controller->setComponentState(stream) == kResultOk);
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
        BlockShape shape(input, announced);
        ferrovane::useInstructionSet(shape.set);
        Block block(shape);
        Block expected(shape);
        FUZZ_CHECK(processor()->process(block.data) == kResultOk);
        ferrovane::reference::process(model, expected.data);
        FUZZ_CHECK(block.sameAs(expected));
        savedState();
    }

    void checkControllerTexts()
    {
        for (int32 index = 0; index < controller->getParameterCount(); ++index)
        {
            ParameterInfo info{};
            FUZZ_CHECK(controller->getParameterInfo(index, info) == kResultOk);
            String128 text;
            std::fill(std::begin(text), std::end(text), u'#');
            FUZZ_CHECK(controller->getParamStringByValue(
                           info.id, controller->getParamNormalized(info.id), text) == kResultOk);
            FUZZ_CHECK(strnlen16(text, kString128Units) < kString128Units);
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
    // What the component must hold and play.
    ferrovane::reference::Player model{QTZ_Effect::kFilterChannels};
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    FuzzInput input(data, size);
    Session session;
    session.run(input);
    return 0;
}
