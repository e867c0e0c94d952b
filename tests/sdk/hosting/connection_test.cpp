// Connecting a component and a controller, and the event list.
#include "base/fobject.h"
#include "base/smartpointer.h"
#include "hosting/componentconnection.h"
#include "hosting/eventlist.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace Steinberg::Vst::Hosting;

namespace
{

// A connection point that keeps one peer, like the SDK's component bases,
// and can be told to refuse.
class Peer : public FObject, public IConnectionPoint
{
public:
    tresult PLUGIN_API connect(IConnectionPoint* other) override
    {
        if (refuse || other == nullptr)
            return kResultFalse;
        if (peer != nullptr)
            return kResultFalse;
        peer = other;
        return kResultOk;
    }
    tresult PLUGIN_API disconnect(IConnectionPoint* other) override
    {
        if (other == nullptr || other != peer)
            return kResultFalse;
        peer = nullptr;
        return kResultOk;
    }
    tresult PLUGIN_API notify(IMessage*) override { return kResultOk; }

    FUNKNOWN_METHODS(IConnectionPoint, FObject)

    IConnectionPoint* peer = nullptr;
    bool refuse = false;
};

// Has no connection point.
class Loner : public FObject
{
};

TEST(ComponentConnectionTest, ConnectsBothWaysAndDisconnects)
{
    IPtr<Peer> component = owned(new Peer);
    IPtr<Peer> controller = owned(new Peer);
    {
        ComponentConnection connection;
        ASSERT_EQ(connection.connect(component->unknownCast(), controller->unknownCast()),
                  kResultOk);
        EXPECT_TRUE(connection.isConnected());
        EXPECT_EQ(component->peer, static_cast<IConnectionPoint*>(controller.get()));
        EXPECT_EQ(controller->peer, static_cast<IConnectionPoint*>(component.get()));
        EXPECT_EQ(connection.connect(component->unknownCast(), controller->unknownCast()),
                  kResultFalse);

        EXPECT_EQ(connection.disconnect(), kResultOk);
        EXPECT_EQ(component->peer, nullptr);
        EXPECT_EQ(controller->peer, nullptr);
        EXPECT_EQ(connection.disconnect(), kResultFalse);

        // The destructor disconnects what is still connected.
        ASSERT_EQ(connection.connect(component->unknownCast(), controller->unknownCast()),
                  kResultOk);
    }
    EXPECT_EQ(component->peer, nullptr);
    EXPECT_EQ(controller->peer, nullptr);
    EXPECT_EQ(component->getRefCount(), 1u);
    EXPECT_EQ(controller->getRefCount(), 1u);
}

TEST(ComponentConnectionTest, RefusalUndoesTheOtherDirection)
{
    IPtr<Peer> component = owned(new Peer);
    IPtr<Peer> controller = owned(new Peer);
    controller->refuse = true;
    ComponentConnection connection;
    EXPECT_EQ(connection.connect(component->unknownCast(), controller->unknownCast()),
              kResultFalse);
    EXPECT_FALSE(connection.isConnected());
    EXPECT_EQ(component->peer, nullptr);
    EXPECT_EQ(controller->getRefCount(), 1u);
}

TEST(ComponentConnectionTest, NeedsTwoConnectionPoints)
{
    IPtr<Peer> peer = owned(new Peer);
    IPtr<Loner> loner = owned(new Loner);
    ComponentConnection connection;
    EXPECT_EQ(connection.connect(peer->unknownCast(), loner.get()), kNoInterface);
    EXPECT_EQ(connection.connect(nullptr, peer->unknownCast()), kInvalidArgument);
    EXPECT_EQ(peer->peer, nullptr);
    EXPECT_EQ(peer->getRefCount(), 1u);
}

TEST(EventListTest, StartsEmptyAndRefusesBadIndexesAndOverflow)
{
    IPtr<EventList> events = owned(new EventList(1));
    Event e{};
    EXPECT_EQ(events->getEventCount(), 0);
    EXPECT_EQ(events->getEvent(0, e), kInvalidArgument);
    e.type = Event::kNoteOnEvent;
    e.sampleOffset = 3;
    EXPECT_EQ(events->addEvent(e), kResultOk);
    EXPECT_EQ(events->addEvent(e), kResultFalse);
    Event back{};
    ASSERT_EQ(events->getEvent(0, back), kResultOk);
    EXPECT_EQ(back.sampleOffset, 3);
    EXPECT_EQ(events->getEvent(-1, back), kInvalidArgument);
}

} // namespace
