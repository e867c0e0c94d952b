// FObject reference counting and queryInterface, and the smart pointers, as a
// host sees them through the interfaces.
#include "base/fobject.h"
#include "base/smartpointer.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivstmessage.h"

#include <gtest/gtest.h>

using namespace Steinberg;

namespace
{

// Records its destruction so tests can see the last release.
class Probe : public FObject, public Vst::IConnectionPoint
{
public:
    explicit Probe(bool* destroyed)
        : destroyed(destroyed)
    {
    }
    ~Probe() override { *destroyed = true; }

    tresult PLUGIN_API connect(IConnectionPoint*) override { return kResultOk; }
    tresult PLUGIN_API disconnect(IConnectionPoint*) override { return kResultOk; }
    tresult PLUGIN_API notify(Vst::IMessage*) override { return kResultOk; }

    FUNKNOWN_METHODS(Vst::IConnectionPoint, FObject)

private:
    bool* destroyed;
};

// A derived class adding an interface chain, answered level by level.
class DerivedProbe : public Probe, public Vst::IComponent
{
public:
    using Probe::Probe;
    tresult PLUGIN_API initialize(FUnknown*) override { return kResultOk; }
    tresult PLUGIN_API terminate() override { return kResultOk; }
    tresult PLUGIN_API getControllerClassId(TUID) override { return kResultOk; }
    tresult PLUGIN_API setIoMode(Vst::IoMode) override { return kResultOk; }
    int32 PLUGIN_API getBusCount(Vst::MediaType, Vst::BusDirection) override { return 0; }
    tresult PLUGIN_API getBusInfo(Vst::MediaType, Vst::BusDirection, int32, Vst::BusInfo&) override
    {
        return kResultOk;
    }
    tresult PLUGIN_API getRoutingInfo(Vst::RoutingInfo&, Vst::RoutingInfo&) override
    {
        return kResultOk;
    }
    tresult PLUGIN_API activateBus(Vst::MediaType, Vst::BusDirection, int32, TBool) override
    {
        return kResultOk;
    }
    tresult PLUGIN_API setActive(TBool) override { return kResultOk; }
    tresult PLUGIN_API setState(IBStream*) override { return kResultOk; }
    tresult PLUGIN_API getState(IBStream*) override { return kResultOk; }

    DEFINE_INTERFACES
    DEF_INTERFACE(Vst::IComponent)
    DEF_INTERFACE(IPluginBase)
    END_DEFINE_INTERFACES(Probe)
    REFCOUNT_METHODS(Probe)
};

TEST(FObject, CountStartsAtOneAndTheLastReleaseDeletes)
{
    bool destroyed = false;
    auto* probe = new Probe(&destroyed);
    EXPECT_EQ(1u, probe->getRefCount());
    EXPECT_EQ(2u, probe->addRef());
    EXPECT_EQ(1u, probe->release());
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(0u, probe->release());
    EXPECT_TRUE(destroyed);
}

TEST(FObject, QueryInterfaceAnswersListedInterfacesWithAReference)
{
    bool destroyed = false;
    auto* probe = new DerivedProbe(&destroyed);
    FUnknown* unknown = probe->unknownCast();

    struct Case
    {
        const int8* iid;
        void* expected;
    };
    const Case cases[] = {
        {FUnknown::iid, static_cast<FUnknown*>(static_cast<FObject*>(probe))},
        {Vst::IConnectionPoint::iid, static_cast<Vst::IConnectionPoint*>(probe)},
        {Vst::IComponent::iid, static_cast<Vst::IComponent*>(probe)},
        {IPluginBase::iid, static_cast<IPluginBase*>(probe)},
    };
    for (const Case& c : cases)
    {
        void* obj = nullptr;
        EXPECT_EQ(kResultOk, unknown->queryInterface(c.iid, &obj));
        EXPECT_EQ(c.expected, obj);
        EXPECT_EQ(2u, probe->getRefCount());
        static_cast<FUnknown*>(obj)->release();
    }

    // The same object answers through every sub-object's vtable.
    void* viaComponent = nullptr;
    EXPECT_EQ(kResultOk,
              static_cast<Vst::IComponent*>(probe)->queryInterface(FUnknown::iid, &viaComponent));
    EXPECT_EQ(unknown, viaComponent);
    unknown->release();

    EXPECT_EQ(1u, probe->getRefCount());
    unknown->release();
    EXPECT_TRUE(destroyed);
}

TEST(FObject, QueryInterfaceRefusesUnknownAndNullArguments)
{
    bool destroyed = false;
    auto* probe = new Probe(&destroyed);
    FUnknown* unknown = probe->unknownCast();

    void* obj = &destroyed;
    EXPECT_EQ(kNoInterface, unknown->queryInterface(Vst::IComponent::iid, &obj));
    EXPECT_EQ(nullptr, obj);
    obj = &destroyed;
    EXPECT_EQ(kInvalidArgument, unknown->queryInterface(nullptr, &obj));
    EXPECT_EQ(nullptr, obj);
    EXPECT_EQ(kInvalidArgument, unknown->queryInterface(FUnknown::iid, nullptr));
    EXPECT_EQ(1u, probe->getRefCount());
    unknown->release();
    EXPECT_TRUE(destroyed);
}

TEST(FObject, ACopyIsANewObjectWithOneReference)
{
    bool destroyed = false;
    auto* a = new Probe(&destroyed);
    a->addRef();
    auto* b = new Probe(*a);
    EXPECT_EQ(1u, b->getRefCount());
    EXPECT_EQ(2u, a->getRefCount());
    b->release();
    EXPECT_TRUE(destroyed);
    destroyed = false;
    a->release();
    EXPECT_FALSE(destroyed);
    a->release();
    EXPECT_TRUE(destroyed);
}

TEST(SmartPointer, IPtrHoldsExactlyOneReference)
{
    bool destroyed = false;
    {
        IPtr<Vst::IConnectionPoint> first = owned<Vst::IConnectionPoint>(new Probe(&destroyed));
        auto* probe = static_cast<Probe*>(first.get());
        EXPECT_EQ(1u, probe->getRefCount());
        {
            IPtr<Vst::IConnectionPoint> copy = first;
            IPtr<FUnknown> base = copy;
            EXPECT_EQ(3u, probe->getRefCount());
            IPtr<Vst::IConnectionPoint> moved = std::move(copy);
            EXPECT_EQ(nullptr, copy.get());
            EXPECT_EQ(3u, probe->getRefCount());
            moved = moved.get(); // self-assignment keeps the object alive
            EXPECT_EQ(3u, probe->getRefCount());
        }
        EXPECT_EQ(1u, probe->getRefCount());
        Vst::IConnectionPoint* raw = first.take();
        EXPECT_EQ(nullptr, first.get());
        IPtr<Vst::IConnectionPoint> again = shared(raw);
        EXPECT_EQ(2u, probe->getRefCount());
        raw->release();
    }
    EXPECT_TRUE(destroyed);
}

TEST(SmartPointer, FUnknownPtrQueriesAndIsNullWithoutTheInterface)
{
    bool destroyed = false;
    auto* probe = new Probe(&destroyed);
    {
        FUnknownPtr<Vst::IConnectionPoint> point(probe->unknownCast());
        ASSERT_TRUE(point);
        EXPECT_EQ(kResultOk, point->connect(nullptr));
        EXPECT_EQ(2u, probe->getRefCount());

        FUnknownPtr<Vst::IComponent> component(probe->unknownCast());
        EXPECT_FALSE(component);
        FUnknownPtr<Vst::IComponent> none(nullptr);
        EXPECT_FALSE(none);

        point = nullptr;
        EXPECT_FALSE(point);
        EXPECT_EQ(1u, probe->getRefCount());
    }
    probe->release();
    EXPECT_TRUE(destroyed);
}

} // namespace
