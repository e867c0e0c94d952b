// Component: bus lists as the host reads them through IComponent, the
// controller class, and the operations it leaves unimplemented.
#include "vst/component.h"

#include "base/smartpointer.h"
#include "base/ustring.h"
#include "hosting/hostapplication.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{

// Declares a stereo pair, a mono side input and an event input, like a
// plug-in's initialize does.
class TestComponent : public Component
{
public:
    tresult PLUGIN_API initialize(FUnknown* context) override
    {
        const tresult result = Component::initialize(context);
        if (result != kResultOk)
            return result;
        addAudioInput(u"Main In", SpeakerArr::kStereo);
        addAudioInput(u"Side In", SpeakerArr::kMono, kAux, 0);
        addAudioOutput(u"Main Out", SpeakerArr::kStereo);
        addEventInput(u"Events", 1);
        return kResultOk;
    }
};

class ComponentTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_EQ(component()->initialize(host->unknownCast()), kResultOk); }
    void TearDown() override { object->terminate(); }

    IComponent* component() { return object; }

    IPtr<Hosting::HostApplication> host = owned(new Hosting::HostApplication);
    IPtr<TestComponent> object = owned(new TestComponent);
};

std::u16string nameOf(const BusInfo& info)
{
    return std::u16string(info.name,
                          static_cast<std::size_t>(strnlen16(info.name, kString128Units)));
}

TEST_F(ComponentTest, HostSeesTheDeclaredBuses)
{
    EXPECT_EQ(component()->getBusCount(kAudio, kInput), 2);
    EXPECT_EQ(component()->getBusCount(kAudio, kOutput), 1);
    EXPECT_EQ(component()->getBusCount(kEvent, kInput), 1);
    EXPECT_EQ(component()->getBusCount(kEvent, kOutput), 0);

    struct Expected
    {
        MediaType type;
        BusDirection dir;
        int32 index;
        const char16_t* name;
        int32 channels;
        BusType busType;
        uint32 flags;
    };
    const Expected table[] = {
        {kAudio, kInput, 0, u"Main In", 2, kMain, BusInfo::kDefaultActive},
        {kAudio, kInput, 1, u"Side In", 1, kAux, 0},
        {kAudio, kOutput, 0, u"Main Out", 2, kMain, BusInfo::kDefaultActive},
        {kEvent, kInput, 0, u"Events", 1, kMain, BusInfo::kDefaultActive},
    };
    for (const auto& e : table)
    {
        BusInfo info;
        std::memset(&info, 0xEE, sizeof(info));
        ASSERT_EQ(component()->getBusInfo(e.type, e.dir, e.index, info), kResultOk);
        EXPECT_EQ(info.mediaType, e.type);
        EXPECT_EQ(info.direction, e.dir);
        EXPECT_EQ(nameOf(info), e.name);
        EXPECT_EQ(info.channelCount, e.channels);
        EXPECT_EQ(info.busType, e.busType);
        EXPECT_EQ(info.flags, e.flags);
    }
}

TEST_F(ComponentTest, BadBusAddressesAreRefused)
{
    struct Address
    {
        MediaType type;
        BusDirection dir;
        int32 index;
    };
    const Address table[] = {
        {kAudio, kInput, -1}, {kAudio, kInput, 2}, {kAudio, kOutput, 1},
        {kEvent, kOutput, 0}, {kAudio, 2, 0},      {kNumMediaTypes, kInput, 0},
        {-1, kInput, 0},
    };
    for (const auto& a : table)
    {
        BusInfo info{};
        EXPECT_EQ(component()->getBusInfo(a.type, a.dir, a.index, info), kInvalidArgument);
        EXPECT_EQ(component()->activateBus(a.type, a.dir, a.index, true), kInvalidArgument);
    }
    EXPECT_EQ(component()->getBusCount(kNumMediaTypes, kInput), 0);
    EXPECT_EQ(component()->getBusCount(kAudio, -1), 0);
}

TEST_F(ComponentTest, ActivateBusSwitchesTheBus)
{
    const Bus* side = object->getBusList(kAudio, kInput)->at(1);
    EXPECT_FALSE(side->isActive());
    EXPECT_EQ(component()->activateBus(kAudio, kInput, 1, true), kResultOk);
    EXPECT_TRUE(side->isActive());
    EXPECT_EQ(component()->activateBus(kAudio, kInput, 1, false), kResultOk);
    EXPECT_FALSE(side->isActive());
}

TEST_F(ComponentTest, TerminateRemovesEveryBusAndInitializeDeclaresThemAgain)
{
    object->addEventOutput(u"Out Events");
    EXPECT_EQ(component()->terminate(), kResultOk);
    EXPECT_EQ(host->getRefCount(), 1u);
    for (MediaType type : {kAudio, kEvent})
        for (BusDirection dir : {kInput, kOutput})
            EXPECT_EQ(component()->getBusCount(type, dir), 0);

    ASSERT_EQ(component()->initialize(host->unknownCast()), kResultOk);
    EXPECT_EQ(component()->getBusCount(kAudio, kInput), 2);
    EXPECT_EQ(component()->initialize(host->unknownCast()), kResultFalse);
    EXPECT_EQ(component()->getBusCount(kAudio, kInput), 2);
}

TEST_F(ComponentTest, RemovingAudioBussesKeepsTheEventBusses)
{
    object->removeAudioBusses();
    EXPECT_EQ(component()->getBusCount(kAudio, kInput), 0);
    EXPECT_EQ(component()->getBusCount(kAudio, kOutput), 0);
    EXPECT_EQ(component()->getBusCount(kEvent, kInput), 1);
    object->removeEventBusses();
    EXPECT_EQ(component()->getBusCount(kEvent, kInput), 0);
}

TEST_F(ComponentTest, BusNamesAreCutToOneString128)
{
    const std::u16string longName(200, u'n');
    object->addAudioOutput(longName.c_str(), SpeakerArr::kMono);
    object->addAudioOutput(nullptr, SpeakerArr::kMono);
    BusInfo info{};
    ASSERT_EQ(component()->getBusInfo(kAudio, kOutput, 1, info), kResultOk);
    EXPECT_EQ(nameOf(info), longName.substr(0, 127));
    ASSERT_EQ(component()->getBusInfo(kAudio, kOutput, 2, info), kResultOk);
    EXPECT_EQ(nameOf(info), u"");
}

TEST_F(ComponentTest, ReportsTheControllerClass)
{
    TUID cid;
    EXPECT_EQ(component()->getControllerClassId(cid), kResultFalse);
    EXPECT_EQ(component()->getControllerClassId(nullptr), kInvalidArgument);

    object->setControllerClass(FUID(0x813147F2, 0x9F3948F9, 0xBE959394, 0xE33A537E));
    ASSERT_EQ(component()->getControllerClassId(cid), kResultOk);
    const TUID expected = INLINE_UID(0x813147F2, 0x9F3948F9, 0xBE959394, 0xE33A537E);
    EXPECT_EQ(std::memcmp(cid, expected, sizeof(TUID)), 0);
}

TEST_F(ComponentTest, DefaultsOfTheRemainingOperations)
{
    RoutingInfo in{};
    RoutingInfo out{};
    EXPECT_EQ(component()->setIoMode(kAdvanced), kNotImplemented);
    EXPECT_EQ(component()->getRoutingInfo(in, out), kNotImplemented);
    EXPECT_EQ(component()->setActive(true), kResultOk);
    EXPECT_EQ(component()->setActive(false), kResultOk);
    EXPECT_EQ(component()->setState(nullptr), kNotImplemented);
    EXPECT_EQ(component()->getState(nullptr), kNotImplemented);
}

TEST_F(ComponentTest, EveryInterfaceLeadsToTheSameObject)
{
    for (const auto* iid :
         {FUnknown::iid, IPluginBase::iid, IConnectionPoint::iid, IComponent::iid})
    {
        void* found = nullptr;
        ASSERT_EQ(object->queryInterface(iid, &found), kResultOk);
        auto* unknown = static_cast<FUnknown*>(found);
        FUnknownPtr<IComponent> back(unknown);
        EXPECT_EQ(back.get(), component());
        unknown->release();
    }
    // Through the IPluginBase the host gets, terminate reaches the component.
    FUnknownPtr<IPluginBase> base(object->unknownCast());
    EXPECT_EQ(base->terminate(), kResultOk);
    EXPECT_EQ(component()->getBusCount(kAudio, kInput), 0);
    base.reset();
    EXPECT_EQ(object->getRefCount(), 1u);
}

} // namespace
