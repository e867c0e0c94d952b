// Buses, set-up and the class-wide answers of the component, through
// IComponent and IAudioProcessor.
#include "effect_host.h"

#include "class_ids.h"
#include "base/ustring.h"

#include <gtest/gtest.h>

#include <string>

namespace effecttest
{
namespace
{

struct BusView
{
    std::u16string name;
    int32 channels;
    BusType busType;
    uint32 flags;
};

BusView busAt(IComponent& component, MediaType type, BusDirection dir)
{
    BusInfo info{};
    EXPECT_EQ(component.getBusInfo(type, dir, 0, info), kResultOk);
    return {
        std::u16string(info.name, static_cast<std::size_t>(strnlen16(info.name, kString128Units))),
        info.channelCount, info.busType, info.flags};
}

// The audio pair as the host reads it back: names and arrangements.
void expectAudioBuses(EffectHost& effect, const char16_t* in, const char16_t* out,
                      SpeakerArrangement arr)
{
    ASSERT_EQ(effect.component->getBusCount(kAudio, kInput), 1);
    ASSERT_EQ(effect.component->getBusCount(kAudio, kOutput), 1);
    const int32 channels = SpeakerArr::getChannelCount(arr);
    const BusView input = busAt(*effect.component, kAudio, kInput);
    const BusView output = busAt(*effect.component, kAudio, kOutput);
    EXPECT_EQ(input.name, in);
    EXPECT_EQ(output.name, out);
    EXPECT_EQ(input.channels, channels);
    EXPECT_EQ(output.channels, channels);
    SpeakerArrangement got = 0;
    EXPECT_EQ(effect.processor->getBusArrangement(kInput, 0, got), kResultOk);
    EXPECT_EQ(got, arr);
    EXPECT_EQ(effect.processor->getBusArrangement(kOutput, 0, got), kResultOk);
    EXPECT_EQ(got, arr);
    // The event input is never touched.
    ASSERT_EQ(effect.component->getBusCount(kEvent, kInput), 1);
    EXPECT_EQ(busAt(*effect.component, kEvent, kInput).name, u"Midi In");
}

TEST(BusesTest, InitializeDeclaresStereoAndMidi)
{
    EffectHost effect;
    const BusView midi = busAt(*effect.component, kEvent, kInput);
    EXPECT_EQ(midi.channels, 1);
    EXPECT_EQ(midi.busType, kMain);
    EXPECT_EQ(midi.flags, static_cast<uint32>(BusInfo::kDefaultActive));
    const BusView in = busAt(*effect.component, kAudio, kInput);
    EXPECT_EQ(in.busType, kMain);
    EXPECT_EQ(in.flags, static_cast<uint32>(BusInfo::kDefaultActive));
    expectAudioBuses(effect, u"Stereo In", u"Stereo Out", SpeakerArr::kStereo);
    EXPECT_EQ(effect.component->getBusCount(kEvent, kOutput), 0);

    // A second initialize is refused and adds nothing; terminate removes all,
    // and initialize declares the defaults again.
    EXPECT_EQ(effect.component->initialize(effect.host->unknownCast()), kResultFalse);
    EXPECT_EQ(effect.component->getBusCount(kAudio, kInput), 1);
    SpeakerArrangement mono = SpeakerArr::kMono;
    effect.processor->setBusArrangements(&mono, 1, &mono, 1);
    EXPECT_EQ(effect.component->terminate(), kResultOk);
    EXPECT_EQ(effect.component->getBusCount(kAudio, kInput), 0);
    EXPECT_EQ(effect.component->getBusCount(kEvent, kInput), 0);
    ASSERT_EQ(effect.component->initialize(effect.host->unknownCast()), kResultOk);
    expectAudioBuses(effect, u"Stereo In", u"Stereo Out", SpeakerArr::kStereo);
}

TEST(BusesTest, ArrangementMatrix)
{
    constexpr SpeakerArrangement M = SpeakerArr::kMono;
    constexpr SpeakerArrangement S = SpeakerArr::kStereo;
    constexpr SpeakerArrangement Six = 0x3F;
    const struct
    {
        bool startMono;
        SpeakerArrangement in;
        SpeakerArrangement out;
        tresult result;
        bool endMono;
    } table[] = {
        {false, M, M, kResultOk, true},
        {true, M, M, kResultOk, true},
        {true, S, S, kResultOk, false},
        {false, S, S, kResultOk, false},
        {false, M, S, kResultFalse, false},
        {true, M, S, kResultFalse, false},
        {true, S, M, kResultFalse, false},
        {true, Six, Six, kResultFalse, false},
        {false, M | kSpeakerC, M | kSpeakerC, kResultFalse, false},
    };
    for (const auto& row : table)
    {
        EffectHost effect;
        SpeakerArrangement mono = M;
        if (row.startMono)
        {
            ASSERT_EQ(effect.processor->setBusArrangements(&mono, 1, &mono, 1), kResultOk);
        }
        SpeakerArrangement in = row.in;
        SpeakerArrangement out = row.out;
        EXPECT_EQ(effect.processor->setBusArrangements(&in, 1, &out, 1), row.result)
            << std::hex << row.in << " " << row.out;
        if (row.endMono)
            expectAudioBuses(effect, u"Mono In", u"Mono Out", M);
        else
            expectAudioBuses(effect, u"Stereo In", u"Stereo Out", S);
    }
}

TEST(BusesTest, WrongBusCountsChangeNothing)
{
    EffectHost effect;
    SpeakerArrangement mono[] = {SpeakerArr::kMono, SpeakerArr::kMono};
    ASSERT_EQ(effect.processor->setBusArrangements(mono, 1, mono, 1), kResultOk);
    EXPECT_EQ(effect.processor->setBusArrangements(mono, 2, mono, 1), kResultFalse);
    EXPECT_EQ(effect.processor->setBusArrangements(mono, 1, mono, 0), kResultFalse);
    EXPECT_EQ(effect.processor->setBusArrangements(nullptr, 1, mono, 1), kResultFalse);
    EXPECT_EQ(effect.processor->setBusArrangements(mono, 1, nullptr, 1), kResultFalse);
    expectAudioBuses(effect, u"Mono In", u"Mono Out", SpeakerArr::kMono);
}

TEST(BusesTest, NoBusesBeforeInitialize)
{
    IPtr<FUnknown> object = owned(QTZ_Effect::createInstance(nullptr));
    FUnknownPtr<IAudioProcessor> processor(object);
    FUnknownPtr<IComponent> component(object);
    EXPECT_EQ(component->getBusCount(kAudio, kInput), 0);
    SpeakerArrangement stereo = SpeakerArr::kStereo;
    EXPECT_EQ(processor->setBusArrangements(&stereo, 1, &stereo, 1), kResultFalse);
    EXPECT_EQ(component->getBusCount(kAudio, kInput), 0);
}

// Without a host context the base cannot tell a second initialize; the
// declared buses can.
TEST(BusesTest, SecondInitializeWithoutContextAddsNothing)
{
    IPtr<FUnknown> object = owned(QTZ_Effect::createInstance(nullptr));
    FUnknownPtr<IComponent> component(object);
    ASSERT_EQ(component->initialize(nullptr), kResultOk);
    EXPECT_EQ(component->initialize(nullptr), kResultFalse);
    EXPECT_EQ(component->getBusCount(kAudio, kInput), 1);
    EXPECT_EQ(component->getBusCount(kAudio, kOutput), 1);
    EXPECT_EQ(component->getBusCount(kEvent, kInput), 1);
    EXPECT_EQ(component->terminate(), kResultOk);
}

TEST(BusesTest, ClassWideAnswers)
{
    EffectHost effect;
    TUID cid;
    ASSERT_EQ(effect.component->getControllerClassId(cid), kResultOk);
    EXPECT_TRUE(FUID(cid) == FUID(0x813147F2, 0x9F3948F9, 0xBE959394, 0xE33A537E));
    EXPECT_EQ(effect.component->setIoMode(kAdvanced), kNotImplemented);
    RoutingInfo in{};
    RoutingInfo out{};
    EXPECT_EQ(effect.component->getRoutingInfo(in, out), kNotImplemented);
    EXPECT_EQ(effect.processor->canProcessSampleSize(kSample32), kResultTrue);
    EXPECT_EQ(effect.processor->canProcessSampleSize(kSample64), kResultFalse);
    EXPECT_EQ(effect.processor->setProcessing(true), kNotImplemented);

    effect.changes.addChange(kHQId, 0, 1.0);
    Hosting::ProcessBuffers buffers(2, 16, Hosting::BufferLayout::kSeparate);
    effect.process(buffers.data());
    EXPECT_EQ(effect.processor->getLatencySamples(), 0u);
    EXPECT_EQ(effect.processor->getTailSamples(), 0u);

    for (const auto* iid : {FUnknown::iid, IPluginBase::iid, IConnectionPoint::iid, IComponent::iid,
                            IAudioProcessor::iid})
    {
        void* found = nullptr;
        ASSERT_EQ(effect.object->queryInterface(iid, &found), kResultOk);
        static_cast<FUnknown*>(found)->release();
    }
}

// A refused set-up leaves processing working on the previous buffers: a
// 64-bit set-up (whose block length the buffers still take), and block
// lengths of 0 or less.
TEST(SetupTest, RefusedSetupsKeepProcessing)
{
    EffectHost effect(256);
    ReferenceEffect model;
    Hosting::ProcessBuffers buffers(2, 1024, Hosting::BufferLayout::kSeparate);
    effect.changes.addChange(kHQId, 0, 1.0);
    effect.changes.addChange(kBWId, 0, 1.0);
    model.change(kHQId, 1.0);
    model.change(kBWId, 1.0);

    const ProcessSetup refused[] = {
        {kRealtime, kSample64, 32, 48000.0},
        {kRealtime, kSample32, 0, 48000.0},
        {kRealtime, kSample32, -1, 48000.0},
        {kRealtime, kSample64, -7, 48000.0},
    };
    uint32 seed = 50;
    for (ProcessSetup setup : refused)
    {
        EXPECT_EQ(effect.processor->setupProcessing(setup), kResultFalse);
        const auto input = fillInputs(buffers, 1024, seed++);
        ASSERT_EQ(effect.process(buffers.data()), kResultOk);
        expectSameOutputs(buffers, model.process(input));
        EXPECT_EQ(effect.processor->canProcessSampleSize(kSample64), kResultFalse);
    }
    ProcessSetup accepted{kOffline, kSample32, 4096, 96000.0};
    EXPECT_EQ(effect.processor->setupProcessing(accepted), kResultOk);
}

} // namespace
} // namespace effecttest
