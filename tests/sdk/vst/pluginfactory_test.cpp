// CPluginFactory as the host sees it through IPluginFactory/2/3.
#include "vst/pluginfactory.h"

#include "base/fobject.h"
#include "base/smartpointer.h"
#include "pluginterfaces/base/ipluginbase.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace Steinberg
{
namespace
{

// Counts its live instances, so that a leaked or doubly released object shows.
int liveObjects = 0;

class CountedPlugin : public FObject, public IPluginBase
{
public:
    CountedPlugin() { ++liveObjects; }
    ~CountedPlugin() override { --liveObjects; }
    tresult PLUGIN_API initialize(FUnknown*) override { return kResultOk; }
    tresult PLUGIN_API terminate() override { return kResultOk; }
    FUNKNOWN_METHODS(IPluginBase, FObject)
};

FUnknown* createCounted(void* context)
{
    EXPECT_EQ(context, &liveObjects);
    return static_cast<IPluginBase*>(new CountedPlugin);
}
FUnknown* createNothing(void*)
{
    return nullptr;
}
FUnknown* createThrowing(void*)
{
    throw std::bad_alloc();
}

template <class T>
void fillPattern(T& info)
{
    std::memset(static_cast<void*>(&info), 0xAB, sizeof info);
}
template <class T>
bool holdsPattern(const T& info)
{
    const auto* bytes = reinterpret_cast<const uint8*>(&info);
    for (size_t i = 0; i < sizeof info; ++i)
    {
        if (bytes[i] != 0xAB)
            return false;
    }
    return true;
}

const TUID kFirstId = INLINE_UID(0xA3247FF5, 0x07744575, 0x84906710, 0x687690D6);
const TUID kSecondId = INLINE_UID(0x813147F2, 0x9F3948F9, 0xBE959394, 0xE33A537E);
const TUID kNullCreateId = INLINE_UID(1, 2, 3, 4);
const TUID kThrowingId = INLINE_UID(5, 6, 7, 8);
const TUID kUnknownId = INLINE_UID(9, 9, 9, 9);

class FactoryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        liveObjects = 0;
        factory = new CPluginFactory(PFactoryInfo("Vendor", " ", " ", PFactoryInfo::kUnicode));
        ASSERT_TRUE(add(kFirstId, "Audio Module Class", "First", 1, "Fx", createCounted));
        ASSERT_TRUE(add(kSecondId, "Component Controller Class", "Second", 0, "", createCounted));
    }
    void TearDown() override
    {
        if (factory != nullptr)
        {
            EXPECT_EQ(factory->release(), 0u);
        }
        EXPECT_EQ(liveObjects, 0);
    }

    // The entry goes out of scope at once: the factory keeps its own copy.
    bool add(const TUID cid, const char8* category, const char8* name, int32 flags,
             const char8* sub, FactoryCreateFunc create)
    {
        const PClassInfo2 entry(cid, PClassInfo::kManyInstances, category, name, flags, sub, "",
                                "1.0.0.0", "VST 3.1.0");
        return factory->registerClass(&entry, create, &liveObjects);
    }

    IPluginFactory* host() { return factory; }

    CPluginFactory* factory = nullptr;
};

TEST_F(FactoryTest, AnswersTheThreeFactoryInterfacesAndFUnknownOnly)
{
    for (const auto* iid :
         {IPluginFactory::iid, IPluginFactory2::iid, IPluginFactory3::iid, FUnknown::iid})
    {
        void* obj = nullptr;
        EXPECT_EQ(host()->queryInterface(iid, &obj), kResultOk);
        ASSERT_NE(obj, nullptr);
        static_cast<FUnknown*>(obj)->release();
    }
    void* obj = reinterpret_cast<void*>(1);
    EXPECT_EQ(host()->queryInterface(IPluginBase::iid, &obj), kNoInterface);
    EXPECT_EQ(obj, nullptr);
    EXPECT_EQ(factory->getRefCount(), 1u);
}

TEST_F(FactoryTest, ReportsFactoryInfoAndClassEntriesInRegistrationOrder)
{
    PFactoryInfo info;
    ASSERT_EQ(host()->getFactoryInfo(&info), kResultOk);
    EXPECT_STREQ(info.vendor, "Vendor");
    EXPECT_STREQ(info.url, " ");
    EXPECT_STREQ(info.email, " ");
    EXPECT_EQ(info.flags, 16);
    EXPECT_EQ(host()->countClasses(), 2);

    PClassInfo basic;
    ASSERT_EQ(host()->getClassInfo(1, &basic), kResultOk);
    EXPECT_EQ(std::memcmp(basic.cid, kSecondId, sizeof(TUID)), 0);
    EXPECT_EQ(basic.cardinality, PClassInfo::kManyInstances);
    EXPECT_STREQ(basic.category, "Component Controller Class");
    EXPECT_STREQ(basic.name, "Second");

    FUnknownPtr<IPluginFactory2> factory2(host());
    PClassInfo2 full;
    ASSERT_EQ(factory2->getClassInfo2(0, &full), kResultOk);
    EXPECT_EQ(std::memcmp(full.cid, kFirstId, sizeof(TUID)), 0);
    EXPECT_STREQ(full.category, "Audio Module Class");
    EXPECT_STREQ(full.name, "First");
    EXPECT_EQ(full.classFlags, 1u);
    EXPECT_STREQ(full.subCategories, "Fx");
    EXPECT_STREQ(full.version, "1.0.0.0");
    EXPECT_STREQ(full.sdkVersion, "VST 3.1.0");

    FUnknownPtr<IPluginFactory3> factory3(host());
    PClassInfoW wide;
    ASSERT_EQ(factory3->getClassInfoUnicode(1, &wide), kResultOk);
    EXPECT_EQ(std::u16string(wide.name), u"Second");
    EXPECT_EQ(std::u16string(wide.version), u"1.0.0.0");
    EXPECT_EQ(std::u16string(wide.sdkVersion), u"VST 3.1.0");
    EXPECT_STREQ(wide.category, "Component Controller Class");
    EXPECT_EQ(wide.classFlags, 0u);
}

TEST_F(FactoryTest, BadIndexOrNullStructIsInvalidAndLeavesTheStructUntouched)
{
    FUnknownPtr<IPluginFactory3> factory3(host());
    for (int32 index : {-1, 2, 1000})
    {
        PClassInfo basic;
        PClassInfo2 full;
        PClassInfoW wide;
        fillPattern(basic);
        fillPattern(full);
        fillPattern(wide);
        EXPECT_EQ(factory3->getClassInfo(index, &basic), kInvalidArgument);
        EXPECT_EQ(factory3->getClassInfo2(index, &full), kInvalidArgument);
        EXPECT_EQ(factory3->getClassInfoUnicode(index, &wide), kInvalidArgument);
        EXPECT_TRUE(holdsPattern(basic));
        EXPECT_TRUE(holdsPattern(full));
        EXPECT_TRUE(holdsPattern(wide));
    }
    EXPECT_EQ(factory3->getClassInfo(0, nullptr), kInvalidArgument);
    EXPECT_EQ(factory3->getClassInfo2(0, nullptr), kInvalidArgument);
    EXPECT_EQ(factory3->getClassInfoUnicode(0, nullptr), kInvalidArgument);
    EXPECT_EQ(factory3->getFactoryInfo(nullptr), kInvalidArgument);
}

TEST_F(FactoryTest, CreateInstanceHandsOverExactlyOneReference)
{
    void* obj = nullptr;
    ASSERT_EQ(host()->createInstance(reinterpret_cast<FIDString>(kSecondId),
                                     reinterpret_cast<FIDString>(IPluginBase::iid), &obj),
              kResultOk);
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(liveObjects, 1);
    EXPECT_EQ(static_cast<IPluginBase*>(obj)->release(), 0u);
    EXPECT_EQ(liveObjects, 0);
}

TEST_F(FactoryTest, FailedCreationsGiveNullAndNoInterfaceAndLeaveNothingAllocated)
{
    ASSERT_TRUE(add(kNullCreateId, "c", "NoObject", 0, "", createNothing));
    ASSERT_TRUE(add(kThrowingId, "c", "Throws", 0, "", createThrowing));
    struct Case
    {
        const TUID& cid;
        const TUID& iid;
    };
    const Case cases[] = {
        {kFirstId, Vst::IComponent::iid}, // the object lacks the interface
        {kUnknownId, IPluginBase::iid},   // no such class
        {kNullCreateId, FUnknown::iid},   // the create function gives null
        {kThrowingId, FUnknown::iid},     // the create function throws
    };
    for (const Case& c : cases)
    {
        void* obj = reinterpret_cast<void*>(1);
        EXPECT_EQ(host()->createInstance(reinterpret_cast<FIDString>(c.cid),
                                         reinterpret_cast<FIDString>(c.iid), &obj),
                  kNoInterface);
        EXPECT_EQ(obj, nullptr);
        EXPECT_EQ(liveObjects, 0);
    }
    void* obj = reinterpret_cast<void*>(1);
    EXPECT_EQ(host()->createInstance(nullptr, reinterpret_cast<FIDString>(FUnknown::iid), &obj),
              kInvalidArgument);
    EXPECT_EQ(obj, nullptr);
    EXPECT_EQ(host()->createInstance(reinterpret_cast<FIDString>(kFirstId),
                                     reinterpret_cast<FIDString>(FUnknown::iid), nullptr),
              kInvalidArgument);
    EXPECT_EQ(liveObjects, 0);
}

TEST_F(FactoryTest, RegistrationRefusesNullsAndDuplicateClassIds)
{
    PClassInfo2 again(kFirstId, PClassInfo::kManyInstances, "c", "Again", 0, "", "", "", "");
    EXPECT_FALSE(factory->registerClass(&again, createCounted));
    EXPECT_FALSE(factory->registerClass(static_cast<const PClassInfo2*>(nullptr), createCounted));
    PClassInfo2 fresh(kUnknownId, PClassInfo::kManyInstances, "c", "Fresh", 0, "", "", "", "");
    EXPECT_FALSE(factory->registerClass(&fresh, nullptr));
    EXPECT_EQ(host()->countClasses(), 2);

    const PClassInfo basic(kUnknownId, PClassInfo::kManyInstances, "Basic Class", "Basic");
    ASSERT_TRUE(factory->registerClass(&basic, createCounted, &liveObjects));
    FUnknownPtr<IPluginFactory2> factory2(host());
    PClassInfo2 full;
    ASSERT_EQ(factory2->getClassInfo2(2, &full), kResultOk);
    EXPECT_STREQ(full.name, "Basic");
    EXPECT_STREQ(full.subCategories, "");
    EXPECT_STREQ(full.sdkVersion, "");
}

TEST_F(FactoryTest, SetHostContextIsNotImplemented)
{
    FUnknownPtr<IPluginFactory3> factory3(host());
    EXPECT_EQ(factory3->setHostContext(nullptr), kNotImplemented);
    EXPECT_EQ(factory3->setHostContext(factory3), kNotImplemented);
}

TEST_F(FactoryTest, DestroyingTheModuleFactoryForgetsIt)
{
    gPluginFactory = factory;
    factory->addRef();
    EXPECT_EQ(factory->release(), 1u);
    EXPECT_EQ(gPluginFactory, factory);
    EXPECT_EQ(factory->release(), 0u);
    factory = nullptr;
    EXPECT_EQ(gPluginFactory, nullptr);

    // Another factory's end leaves the module's factory alone.
    CPluginFactory* other = new CPluginFactory(PFactoryInfo());
    CPluginFactory* module = new CPluginFactory(PFactoryInfo());
    gPluginFactory = module;
    other->release();
    EXPECT_EQ(gPluginFactory, module);
    module->release();
    EXPECT_EQ(gPluginFactory, nullptr);
}

} // namespace
} // namespace Steinberg
