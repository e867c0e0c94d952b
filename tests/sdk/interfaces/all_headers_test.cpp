// Every interface header compiles on its own and together with the others,
// and the interface classes stay pure: one vptr, no data.
#include "pluginterfaces/base/falignpush.h"
#include "pluginterfaces/base/falignpop.h"
#include "pluginterfaces/base/ftypes.h"
#include "pluginterfaces/base/funknown.h"
#include "pluginterfaces/base/ibstream.h"
#include "pluginterfaces/base/ipluginbase.h"
#include "pluginterfaces/gui/iplugview.h"
#include "pluginterfaces/gui/iplugviewcontentscalesupport.h"
#include "pluginterfaces/vst/ivstattributes.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/ivstevents.h"
#include "pluginterfaces/vst/ivsthostapplication.h"
#include "pluginterfaces/vst/ivstmessage.h"
#include "pluginterfaces/vst/ivstmidicontrollers.h"
#include "pluginterfaces/vst/ivstparameterchanges.h"
#include "pluginterfaces/vst/ivstplugview.h"
#include "pluginterfaces/vst/ivstprocesscontext.h"
#include "pluginterfaces/vst/ivstunits.h"
#include "pluginterfaces/vst/vstspeaker.h"
#include "pluginterfaces/vst/vsttypes.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <type_traits>

using namespace Steinberg;

namespace
{

template <class... I>
constexpr bool allPure()
{
    return ((sizeof(I) == sizeof(void*) && std::is_abstract_v<I> &&
             !std::has_virtual_destructor_v<I>)&&...);
}

static_assert(
    allPure<FUnknown, IPluginBase, IPluginFactory, IPluginFactory2, IPluginFactory3, IBStream,
            ISizeableStream, IPlugView, IPlugFrame, IPlugViewContentScaleSupport, Linux::IRunLoop,
            Linux::IEventHandler, Linux::ITimerHandler, Vst::IComponent, Vst::IAudioProcessor,
            Vst::IProcessContextRequirements, Vst::IConnectionPoint, Vst::IMessage,
            Vst::IAttributeList, Vst::IHostApplication, Vst::IParameterChanges,
            Vst::IParamValueQueue, Vst::IEventList, Vst::IEditController, Vst::IEditController2,
            Vst::IComponentHandler, Vst::IComponentHandler2, Vst::IMidiMapping, Vst::IUnitInfo,
            Vst::IParameterFinder>());

// Sizes and the offsets that differ between targets, as real hosts lay them
// out: 64-bit targets, and 32-bit Windows (the MinGW build checks these).
#if SMTG_PLATFORM_64
constexpr bool k64 = true;
#else
constexpr bool k64 = false;
#endif
#if SMTG_OS_WINDOWS || SMTG_PLATFORM_64
static_assert(sizeof(PFactoryInfo) == 452 && sizeof(PClassInfo) == 116 &&
              sizeof(PClassInfo2) == 440 && sizeof(PClassInfoW) == 696);
static_assert(sizeof(Vst::BusInfo) == 276 && sizeof(Vst::RoutingInfo) == 12 &&
              sizeof(ViewRect) == 16);
static_assert(sizeof(Vst::ProcessSetup) == 24 && alignof(Vst::ProcessSetup) == 8 &&
              offsetof(Vst::ProcessSetup, sampleRate) == 16);
static_assert(sizeof(Vst::AudioBusBuffers) == 24 &&
              offsetof(Vst::AudioBusBuffers, channelBuffers32) == 16);
static_assert(sizeof(Vst::ProcessData) == (k64 ? 80 : 48));
static_assert(offsetof(Vst::ProcessData, inputs) == (k64 ? 24 : 20) &&
              offsetof(Vst::ProcessData, processContext) == (k64 ? 72 : 44));
static_assert(sizeof(Vst::ParameterInfo) == 792 &&
              offsetof(Vst::ParameterInfo, defaultNormalizedValue) == 776 &&
              offsetof(Vst::ParameterInfo, flags) == 788);
static_assert(sizeof(Vst::UnitInfo) == 268 && sizeof(Vst::ProgramListInfo) == 264);
static_assert(sizeof(Vst::Event) == (k64 ? 48 : 40) && alignof(Vst::Event) == 8 &&
              offsetof(Vst::Event, noteOn) == (k64 ? 24 : 20));
static_assert(sizeof(Vst::NoteExpressionTextEvent) == (k64 ? 24 : 16));
static_assert(sizeof(Vst::ProcessContext) == 112 &&
              offsetof(Vst::ProcessContext, frameRate) == 96 &&
              offsetof(Vst::ProcessContext, samplesToNextClock) == 104);
#endif

#if COM_COMPATIBLE
static_assert(kNoInterface == static_cast<int32>(0x80004002u) && kResultOk == 0 &&
              kResultFalse == 1 && kInvalidArgument == static_cast<int32>(0x80070057u) &&
              kNotImplemented == static_cast<int32>(0x80004001u) &&
              kInternalError == static_cast<int32>(0x80004005u) &&
              kNotInitialized == static_cast<int32>(0x8000FFFFu) &&
              kOutOfMemory == static_cast<int32>(0x8007000Eu));
#else
static_assert(kNoInterface == -1 && kResultOk == 0 && kResultTrue == 0 && kResultFalse == 1 &&
              kInvalidArgument == 2 && kNotImplemented == 3 && kInternalError == 4 &&
              kNotInitialized == 5 && kOutOfMemory == 6);
#endif

TEST(InterfaceHeaders, InlineUidUsesThePlatformByteOrder)
{
    const TUID id = INLINE_UID(0xE831FF31, 0xF2D54301, 0x928EBBEE, 0x25697802);
#if COM_COMPATIBLE
    const unsigned char expected[16] = {0x31, 0xFF, 0x31, 0xE8, 0xD5, 0xF2, 0x01, 0x43,
                                        0x92, 0x8E, 0xBB, 0xEE, 0x25, 0x69, 0x78, 0x02};
#else
    const unsigned char expected[16] = {0xE8, 0x31, 0xFF, 0x31, 0xF2, 0xD5, 0x43, 0x01,
                                        0x92, 0x8E, 0xBB, 0xEE, 0x25, 0x69, 0x78, 0x02};
#endif
    EXPECT_EQ(0, std::memcmp(id, expected, 16));
    EXPECT_EQ(0, std::memcmp(id, Vst::IComponent::iid, 16));
}

TEST(InterfaceHeaders, IidEqualComparesAllSixteenBytesAndRefusesNull)
{
    TUID id;
    std::memcpy(id, Vst::IComponent::iid, 16);
    EXPECT_TRUE(iidEqual(id, Vst::IComponent::iid));
    id[15] = static_cast<int8>(id[15] ^ 1);
    EXPECT_FALSE(iidEqual(id, Vst::IComponent::iid));
    EXPECT_FALSE(iidEqual(nullptr, Vst::IComponent::iid));
    EXPECT_FALSE(iidEqual(FUnknown::iid, nullptr));
}

TEST(InterfaceHeaders, InfoConstructorsCutLongTextsAndTerminate)
{
    char longText[300];
    std::memset(longText, 'x', sizeof longText - 1);
    longText[sizeof longText - 1] = 0;
    const PClassInfo2 info(Vst::IComponent::iid, PClassInfo::kManyInstances, kVstAudioEffectClass,
                           longText, Vst::kDistributable, Vst::PlugType::kFxDistortion, longText,
                           "1.0.0", kVstVersionString);
    EXPECT_STREQ("Audio Module Class", info.category);
    EXPECT_EQ(63u, std::strlen(info.name));
    EXPECT_EQ(63u, std::strlen(info.vendor));
    EXPECT_STREQ("Fx|Distortion", info.subCategories);
    EXPECT_STREQ("VST 3.1.0", info.sdkVersion);
    EXPECT_EQ(0, std::memcmp(info.cid, Vst::IComponent::iid, 16));

    PClassInfoW wide;
    wide.fromAscii(info);
    EXPECT_EQ(u'x', wide.name[62]);
    EXPECT_EQ(0, wide.name[63]);
    EXPECT_EQ(std::u16string(u"VST 3.1.0"), std::u16string(wide.sdkVersion));
    EXPECT_EQ(info.classFlags, wide.classFlags);

    const PFactoryInfo factory("Vendor", longText, nullptr, Vst::kDefaultFactoryFlags);
    EXPECT_EQ(255u, std::strlen(factory.url));
    EXPECT_EQ(0u, std::strlen(factory.email));
    EXPECT_EQ(PFactoryInfo::kUnicode, factory.flags);
}

TEST(InterfaceHeaders, SpeakerArrangementChannelCounts)
{
    EXPECT_EQ(0, Vst::SpeakerArr::getChannelCount(Vst::SpeakerArr::kEmpty));
    EXPECT_EQ(1, Vst::SpeakerArr::getChannelCount(Vst::SpeakerArr::kMono));
    EXPECT_EQ(2, Vst::SpeakerArr::getChannelCount(Vst::SpeakerArr::kStereo));
}

} // namespace
