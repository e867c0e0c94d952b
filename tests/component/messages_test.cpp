// Text messages: activation reports to the connected controller's connection
// point, and received texts go to standard error unchanged.
#include "effect_host.h"

#include "hosting/componentconnection.h"
#include "vst/componentbase.h"

#include <gtest/gtest.h>

namespace effecttest
{
namespace
{

class PeerRecorder : public ComponentBase
{
public:
    tresult receiveText(const char8* text) override
    {
        texts.emplace_back(text);
        return kResultOk;
    }
    std::vector<std::string> texts;
};

// A component connected to a recording peer, as a host connects it to its
// controller.
class ConnectedTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        peer->initialize(effect.host->unknownCast());
        ASSERT_EQ(connection.connect(effect.object, peer->unknownCast()), kResultOk);
    }
    void TearDown() override { peer->terminate(); }

    EffectHost effect;
    IPtr<PeerRecorder> peer = owned(new PeerRecorder);
    Hosting::ComponentConnection connection;
};

TEST_F(ConnectedTest, ActivationIsReportedToThePeer)
{
    EXPECT_EQ(effect.component->setActive(false), kResultOk);
    EXPECT_EQ(effect.component->setActive(true), kResultOk);
    EXPECT_EQ(peer->texts, (std::vector<std::string>{"QTZ_Effect::setActive (false)",
                                                     "QTZ_Effect::setActive (true)"}));

    connection.disconnect();
    EXPECT_EQ(effect.component->setActive(true), kResultOk); // nobody to tell
    EXPECT_EQ(peer->texts.size(), 2u);
}

TEST_F(ConnectedTest, ReceivedTextGoesToStandardErrorUnchanged)
{
    for (const char* text : {"abc", "100% %s %n %d\\n"})
    {
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(peer->sendTextMessage(text), kResultOk);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(),
                  std::string("[QTZ_Effect] received: ") + text + "\n");
    }
}

// Activation touches no processing state: the filters go on where they were.
TEST(MessagesTest, ReactivationKeepsFiltersAndValues)
{
    EffectHost effect;
    ReferenceEffect model;
    Hosting::ProcessBuffers buffers(2, 128, Hosting::BufferLayout::kSeparate);
    for (const auto& [id, value] : {std::pair{kHQId, 1.0}, std::pair{kDriveId, 0.7}})
    {
        effect.changes.addChange(id, 0, value);
        model.change(id, value);
    }
    for (uint32 seed : {1u, 2u})
    {
        const auto input = fillInputs(buffers, 128, seed);
        effect.process(buffers.data());
        expectSameOutputs(buffers, model.process(input));
        effect.component->setActive(false);
        effect.component->setActive(true);
    }
    EXPECT_EQ(effect.state().drive, 0.7f);
    EXPECT_EQ(effect.state().hq, 1);
}

} // namespace
} // namespace effecttest
