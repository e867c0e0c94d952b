// One host session through the built bundle, from creation to restoring a
// saved project, with the audio held against the kernel's reference.
#include "loaded_bundle.h"

#include "base/fuid.h"
#include "class_ids.h"
#include "base/smartpointer.h"
#include "hosting/componentconnection.h"
#include "hosting/eventlist.h"
#include "hosting/hostapplication.h"
#include "hosting/memorystream.h"
#include "hosting/parameterchanges.h"
#include "hosting/processbuffers.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/vstspeaker.h"
#include "parameter_ids.h"
#include "reference/reference_player.h"
#include "reference/same_bits.h"
#include "reference/test_signal.h"

#include <span>
#include <string>
#include <utility>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace Steinberg::Vst::Hosting;
namespace reference = ferrovane::reference;

namespace
{

constexpr int32 kMaxBlock = 256;

const FUID& kComponentId = ferrovane::QTZ_EffectUID;
const FUID& kControllerId = ferrovane::QTZ_ControllerUID;

struct Block
{
    int32 numSamples;
    // Points of each parameter in this block, in queue order; the last point
    // of a queue is the one that counts.
    std::vector<std::pair<ParamID, std::vector<ParamValue>>> changes;
    bool silent = false;
};

// Every route: base rate, HQ, HQ with BW, BW, bypass, silence, and blocks
// of odd lengths, one sample and none.
const std::vector<Block> kBlocks = {
    {256, {}},
    {200, {{kDriveId, {0.3, 0.9}}}},
    {256, {{kHQId, {1.0}}}},
    {64, {{kBWId, {0.0, 1.0}}, {kDriveId, {0.625}}}},
    {256, {{kHQId, {0.0}}, {kDriveId, {0.2}}}},
    {17, {{kBypassId, {1.0}}}},
    {256, {}, true},
    {256, {{kBypassId, {0.0}}, {kHQId, {1.0}}, {kBWId, {0.0}}, {kDriveId, {0.75}}}},
    {1, {{kDriveId, {0.875}}}},
    {0, {{kBWId, {1.0}}}},
    {256, {}},
};

// The reference model of the component playing the same blocks, and whether
// the host plays them in place (a silent block then leaves its input as it
// was in the output).
struct ReferencePlayer
{
    reference::Player model;
    bool inPlace = false;

    void apply(const Block& block)
    {
        for (const auto& [id, points] : block.changes)
            model.change(id, points.back());
    }

    std::vector<float> play(const Block& block, int32 channel, const std::vector<float>& input)
    {
        if (block.silent)
            return inPlace ? input : std::vector<float>(input.size(), 0.0f);
        std::vector<float> output(input.size());
        model.play(channel, input.data(), output.data(), block.numSamples);
        return output;
    }
};

// A value as the 20-byte state keeps it.
double storedAsFloat(double value)
{
    return static_cast<float>(value);
}

// A component and a controller made, initialized and connected as a host
// does; taken down again in reverse.
class Instance
{
public:
    Instance(IPluginFactory* factory, FUnknown* hostContext)
    {
        void* obj = nullptr;
        EXPECT_EQ(factory->createInstance(reinterpret_cast<const char*>(kComponentId.toTUID()),
                                          reinterpret_cast<const char*>(IComponent::iid), &obj),
                  kResultOk);
        component = owned(static_cast<IComponent*>(obj));
        obj = nullptr;
        EXPECT_EQ(factory->createInstance(reinterpret_cast<const char*>(kControllerId.toTUID()),
                                          reinterpret_cast<const char*>(IEditController::iid),
                                          &obj),
                  kResultOk);
        controller = owned(static_cast<IEditController*>(obj));
        if (!component || !controller)
            return;
        processor = FUnknownPtr<IAudioProcessor>(component.get());
        EXPECT_EQ(component->initialize(hostContext), kResultOk);
        EXPECT_EQ(controller->initialize(hostContext), kResultOk);
        EXPECT_EQ(connection.connect(component, controller), kResultOk);
    }

    ~Instance()
    {
        if (!component || !controller)
            return;
        EXPECT_EQ(connection.disconnect(), kResultOk);
        EXPECT_EQ(controller->terminate(), kResultOk);
        EXPECT_EQ(component->terminate(), kResultOk);
        processor.reset();
        EXPECT_EQ(controller.take()->release(), 0u);
        EXPECT_EQ(component.take()->release(), 0u);
    }

    bool valid() const { return component && controller && processor; }

    void setChannels(int32 channels)
    {
        SpeakerArrangement arrangement = channels == 1 ? SpeakerArr::kMono : SpeakerArr::kStereo;
        EXPECT_EQ(processor->setBusArrangements(&arrangement, 1, &arrangement, 1), kResultOk);
        SpeakerArrangement got = 0;
        EXPECT_EQ(processor->getBusArrangement(kOutput, 0, got), kResultOk);
        EXPECT_EQ(got, arrangement);
    }

    void activate()
    {
        ProcessSetup setup{kRealtime, kSample32, kMaxBlock, 48000.0};
        EXPECT_EQ(processor->setupProcessing(setup), kResultOk);
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(component->setActive(true), kResultOk);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(),
                  "[QTZ_Controller] received: QTZ_Effect::setActive (true)\n");
        processor->setProcessing(true);
    }

    void deactivate()
    {
        processor->setProcessing(false);
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(component->setActive(false), kResultOk);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(),
                  "[QTZ_Controller] received: QTZ_Effect::setActive (false)\n");
    }

    IPtr<IComponent> component;
    IPtr<IEditController> controller;
    IPtr<IAudioProcessor> processor;
    ComponentConnection connection;
};

struct SessionCase
{
    int32 channels;
    BufferLayout layout;
};

class SessionTest : public LoadedBundle, public ::testing::WithParamInterface<SessionCase>
{
protected:
    // Plays the blocks through the instance and the reference alike; the host
    // sends each change to the component's queues and to the controller.
    void play(Instance& instance, ReferencePlayer& expected, const std::vector<Block>& blocks)
    {
        const int32 channels = GetParam().channels;
        ProcessBuffers buffers(channels, kMaxBlock, GetParam().layout);
        IPtr<ParameterChanges> changes = owned(new ParameterChanges);
        IPtr<ParameterChanges> outputChanges = owned(new ParameterChanges);
        IPtr<EventList> events = owned(new EventList);
        ProcessData& data = buffers.data();
        data.inputParameterChanges = changes;
        data.outputParameterChanges = outputChanges;
        data.inputEvents = events;

        for (std::size_t b = 0; b < blocks.size(); ++b)
        {
            const Block& block = blocks[b];
            SCOPED_TRACE("block " + std::to_string(b));
            changes->clear();
            for (const auto& [id, points] : block.changes)
            {
                for (std::size_t p = 0; p < points.size(); ++p)
                    ASSERT_EQ(changes->addChange(id, static_cast<int32>(p), points[p]), kResultOk);
                EXPECT_EQ(instance.controller->setParamNormalized(id, points.back()), kResultOk);
            }
            ASSERT_TRUE(buffers.setNumSamples(block.numSamples));
            std::vector<std::vector<float>> inputs;
            for (int32 c = 0; c < channels; ++c)
            {
                inputs.push_back(
                    reference::testSignal(static_cast<uint32>(c), sampleTime, block.numSamples));
                std::copy(inputs[c].begin(), inputs[c].end(), buffers.input(c));
                if (GetParam().layout == BufferLayout::kSeparate)
                    std::fill(buffers.output(c), buffers.output(c) + kMaxBlock, 99.0f);
            }
            data.inputs[0].silenceFlags = block.silent ? (uint64{1} << channels) - 1 : 0;
            data.outputs[0].silenceFlags = 0;

            ASSERT_EQ(instance.processor->process(data), kResultOk);
            expected.apply(block);
            EXPECT_EQ(data.outputs[0].silenceFlags, data.inputs[0].silenceFlags);
            for (int32 c = 0; c < channels; ++c)
            {
                const std::vector<float> want = expected.play(block, c, inputs[c]);
                std::span<const float> got(buffers.output(c),
                                           static_cast<std::size_t>(block.numSamples));
                EXPECT_EQ(reference::firstDifference(got, std::span<const float>(want)), -1)
                    << "channel " << c;
            }
            sampleTime += block.numSamples;
        }
    }

    void expectParameters(IEditController* controller, const ReferencePlayer& expected)
    {
        const reference::Player& model = expected.model;
        EXPECT_EQ(controller->getParamNormalized(kDriveId), model.drive);
        EXPECT_EQ(controller->getParamNormalized(kBypassId), model.bypass ? 1.0 : 0.0);
        EXPECT_EQ(controller->getParamNormalized(kHQId), model.hq ? 1.0 : 0.0);
        EXPECT_EQ(controller->getParamNormalized(kBWId), model.bw ? 1.0 : 0.0);
    }

    IPtr<HostApplication> host = owned(new HostApplication);
    int32 sampleTime = 0;
};

TEST_P(SessionTest, PlaysSavesAndRestoresLikeAHost)
{
    IPluginFactory* factory = module->getFactory();
    FUnknown* context = host->unknownCast();
    const int32 channels = GetParam().channels;
    ReferencePlayer expected;
    expected.inPlace = GetParam().layout == BufferLayout::kInPlace;
    IPtr<MemoryStream> componentState = owned(new MemoryStream);
    IPtr<MemoryStream> controllerState = owned(new MemoryStream);
    {
        Instance instance(factory, context);
        ASSERT_TRUE(instance.valid());
        IPtr<MemoryStream> initial = owned(new MemoryStream);
        ASSERT_EQ(instance.component->getState(initial), kResultOk);
        initial->rewind();
        ASSERT_EQ(instance.controller->setComponentState(initial), kResultOk);
        expectParameters(instance.controller, expected);

        // Through the other arrangement to the one of this session.
        instance.setChannels(3 - channels);
        instance.setChannels(channels);
        instance.activate();
        play(instance, expected, kBlocks);
        // The host's parameter controls follow everything it sent.
        expectParameters(instance.controller, expected);

        ASSERT_EQ(instance.component->getState(componentState), kResultOk);
        ASSERT_EQ(instance.controller->getState(controllerState), kResultOk);
        instance.deactivate();
    }
    EXPECT_EQ(componentState->getData().size(), 20u);
    EXPECT_EQ(controllerState->getData().size(), 257u);

    // A fresh instance restored from the project: the state stores Drive and
    // its gain as floats, the switches whole, and the filters start afresh.
    ReferencePlayer restored;
    restored.inPlace = expected.inPlace;
    restored.model.drive = storedAsFloat(expected.model.drive);
    restored.model.driveGain = storedAsFloat(expected.model.driveGain);
    restored.model.bypass = expected.model.bypass;
    restored.model.hq = expected.model.hq;
    restored.model.bw = expected.model.bw;
    {
        Instance instance(factory, context);
        ASSERT_TRUE(instance.valid());
        componentState->rewind();
        ASSERT_EQ(instance.component->setState(componentState), kResultOk);
        componentState->rewind();
        ASSERT_EQ(instance.controller->setComponentState(componentState), kResultOk);
        controllerState->rewind();
        ASSERT_EQ(instance.controller->setState(controllerState), kResultOk);
        expectParameters(instance.controller, restored);

        IPtr<MemoryStream> again = owned(new MemoryStream);
        ASSERT_EQ(instance.controller->getState(again), kResultOk);
        EXPECT_EQ(again->getData(), controllerState->getData());

        instance.setChannels(channels);
        instance.activate();
        play(instance, restored, {{256, {}}, {100, {}}, {256, {}}});
        instance.deactivate();
    }
}

INSTANTIATE_TEST_SUITE_P(Buses, SessionTest,
                         ::testing::Values(SessionCase{1, BufferLayout::kInPlace},
                                           SessionCase{2, BufferLayout::kSeparate}),
                         [](const ::testing::TestParamInfo<SessionCase>& info) {
                             return info.param.channels == 1 ? std::string("MonoInPlace")
                                                             : std::string("StereoSeparate");
                         });

} // namespace
