// AudioEffect: the stored processing set-up, sample sizes, latency and tail,
// and bus arrangements, through IAudioProcessor.
#include "vst/audioeffect.h"

#include "base/smartpointer.h"

#include <gtest/gtest.h>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{

class TestEffect : public AudioEffect
{
public:
    TestEffect()
    {
        addAudioInput(u"In", SpeakerArr::kStereo);
        addAudioOutput(u"Out", SpeakerArr::kStereo);
        addAudioOutput(u"Aux Out", SpeakerArr::kMono, kAux);
        addEventInput(u"Events", 1);
    }
    const ProcessSetup& setup() const { return processSetup; }
};

class AudioEffectTest : public ::testing::Test
{
protected:
    IAudioProcessor* processor() { return object; }

    IPtr<TestEffect> object = owned(new TestEffect);
};

void expectSetup(const ProcessSetup& s, int32 mode, int32 size, int32 maxSamples, double rate)
{
    EXPECT_EQ(s.processMode, mode);
    EXPECT_EQ(s.symbolicSampleSize, size);
    EXPECT_EQ(s.maxSamplesPerBlock, maxSamples);
    EXPECT_EQ(s.sampleRate, rate);
}

TEST_F(AudioEffectTest, SetupStartsWithTheDefaultsAndIsCopied)
{
    expectSetup(object->setup(), kRealtime, kSample32, 1024, 44100.0);

    ProcessSetup offline{kOffline, kSample32, 4096, 96000.0};
    EXPECT_EQ(processor()->setupProcessing(offline), kResultOk);
    expectSetup(object->setup(), kOffline, kSample32, 4096, 96000.0);

    ProcessSetup wide{kRealtime, kSample64, 64, 48000.0};
    EXPECT_EQ(processor()->setupProcessing(wide), kResultFalse);
    expectSetup(object->setup(), kOffline, kSample32, 4096, 96000.0);
    ProcessSetup unknown{kRealtime, 7, 64, 48000.0};
    EXPECT_EQ(processor()->setupProcessing(unknown), kResultFalse);
    expectSetup(object->setup(), kOffline, kSample32, 4096, 96000.0);
}

TEST_F(AudioEffectTest, Only32BitSamplesNoLatencyNoTail)
{
    EXPECT_EQ(processor()->canProcessSampleSize(kSample32), kResultTrue);
    EXPECT_EQ(processor()->canProcessSampleSize(kSample64), kResultFalse);
    EXPECT_EQ(processor()->canProcessSampleSize(-1), kResultFalse);
    EXPECT_EQ(processor()->getLatencySamples(), 0u);
    EXPECT_EQ(processor()->getTailSamples(), 0u);
    EXPECT_EQ(processor()->setProcessing(true), kNotImplemented);
    ProcessData data;
    EXPECT_EQ(processor()->process(data), kNotImplemented);
}

TEST_F(AudioEffectTest, GetBusArrangementAnswersAudioBusesOnly)
{
    SpeakerArrangement arr = 0;
    EXPECT_EQ(processor()->getBusArrangement(kInput, 0, arr), kResultOk);
    EXPECT_EQ(arr, SpeakerArr::kStereo);
    EXPECT_EQ(processor()->getBusArrangement(kOutput, 1, arr), kResultOk);
    EXPECT_EQ(arr, SpeakerArr::kMono);

    arr = 12345;
    EXPECT_EQ(processor()->getBusArrangement(kInput, 1, arr), kResultFalse);
    EXPECT_EQ(processor()->getBusArrangement(kOutput, -1, arr), kResultFalse);
    EXPECT_EQ(processor()->getBusArrangement(2, 0, arr), kResultFalse);
    EXPECT_EQ(arr, 12345u);
}

TEST_F(AudioEffectTest, BaseSetBusArrangementsTakesWhatFits)
{
    SpeakerArrangement in[] = {SpeakerArr::kMono};
    SpeakerArrangement out[] = {SpeakerArr::kMono, SpeakerArr::kStereo};
    EXPECT_EQ(processor()->setBusArrangements(in, 1, out, 2), kResultOk);
    SpeakerArrangement arr = 0;
    processor()->getBusArrangement(kInput, 0, arr);
    EXPECT_EQ(arr, SpeakerArr::kMono);
    processor()->getBusArrangement(kOutput, 1, arr);
    EXPECT_EQ(arr, SpeakerArr::kStereo);

    SpeakerArrangement three[] = {SpeakerArr::kStereo, SpeakerArr::kStereo, SpeakerArr::kStereo};
    EXPECT_EQ(processor()->setBusArrangements(three, 2, out, 1), kResultFalse);
    EXPECT_EQ(processor()->setBusArrangements(in, 1, three, 3), kResultFalse);
    EXPECT_EQ(processor()->setBusArrangements(in, -1, out, 1), kInvalidArgument);
    EXPECT_EQ(processor()->setBusArrangements(nullptr, 1, out, 1), kInvalidArgument);
    EXPECT_EQ(processor()->setBusArrangements(in, 1, nullptr, 1), kInvalidArgument);
    EXPECT_EQ(processor()->setBusArrangements(nullptr, 0, nullptr, 0), kResultOk);
    processor()->getBusArrangement(kInput, 0, arr);
    EXPECT_EQ(arr, SpeakerArr::kMono);
}

TEST_F(AudioEffectTest, AnswersIAudioProcessorBesideIComponent)
{
    FUnknownPtr<IComponent> component(object->unknownCast());
    ASSERT_TRUE(component);
    FUnknownPtr<IAudioProcessor> fromComponent(component.get());
    EXPECT_EQ(fromComponent.get(), processor());
    FUnknownPtr<IConnectionPoint> connection(fromComponent.get());
    EXPECT_TRUE(connection);
}

} // namespace
