// ComponentBase: the host context, one peer, and text messages between two
// connected objects, as the host's objects deliver them.
#include "vst/componentbase.h"

#include "base/smartpointer.h"
#include "hosting/componentconnection.h"
#include "hosting/hostapplication.h"
#include "hosting/hostmessage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace Steinberg::Vst::Hosting;

namespace
{

// Records every text it receives and answers with a chosen result.
class TextRecorder : public ComponentBase
{
public:
    tresult receiveText(const char8* text) override
    {
        texts.emplace_back(text);
        return answer;
    }

    std::vector<std::string> texts;
    tresult answer = kResultOk;
};

// A message whose "Text" fills the reader's whole buffer and never ends, as a
// careless host could deliver it.
class UnterminatedTextList : public FObject, public IAttributeList
{
public:
    tresult PLUGIN_API setInt(AttrID, int64) override { return kResultFalse; }
    tresult PLUGIN_API getInt(AttrID, int64&) override { return kResultFalse; }
    tresult PLUGIN_API setFloat(AttrID, double) override { return kResultFalse; }
    tresult PLUGIN_API getFloat(AttrID, double&) override { return kResultFalse; }
    tresult PLUGIN_API setString(AttrID, const TChar*) override { return kResultFalse; }
    tresult PLUGIN_API getString(AttrID, TChar* string, uint32 sizeInBytes) override
    {
        requestedBytes = sizeInBytes;
        for (uint32 i = 0; i < sizeInBytes / sizeof(TChar); ++i)
            string[i] = u'x';
        return kResultOk;
    }
    tresult PLUGIN_API setBinary(AttrID, const void*, uint32) override { return kResultFalse; }
    tresult PLUGIN_API getBinary(AttrID, const void*&, uint32&) override { return kResultFalse; }
    FUNKNOWN_METHODS(IAttributeList, FObject)

    uint32 requestedBytes = 0;
};

class UnterminatedTextMessage : public FObject, public IMessage
{
public:
    FIDString PLUGIN_API getMessageID() override { return "TextMessage"; }
    void PLUGIN_API setMessageID(FIDString) override {}
    IAttributeList* PLUGIN_API getAttributes() override { return &list; }
    FUNKNOWN_METHODS(IMessage, FObject)

    UnterminatedTextList list;
};

// Two recorders, both initialized with one host and connected to each other.
class ConnectedPair : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(sender->initialize(host->unknownCast()), kResultOk);
        ASSERT_EQ(receiver->initialize(host->unknownCast()), kResultOk);
        ASSERT_EQ(connection.connect(sender->unknownCast(), receiver->unknownCast()), kResultOk);
    }
    void TearDown() override
    {
        connection.disconnect();
        sender->terminate();
        receiver->terminate();
        EXPECT_EQ(HostMessage::getLiveCount(), 0);
    }

    IPtr<HostApplication> host = owned(new HostApplication);
    IPtr<TextRecorder> sender = owned(new TextRecorder);
    IPtr<TextRecorder> receiver = owned(new TextRecorder);
    ComponentConnection connection;
};

IPtr<IMessage> newMessage(HostApplication& host, const char8* id)
{
    TUID iid;
    std::memcpy(iid, IMessage::iid, sizeof(TUID));
    void* object = nullptr;
    EXPECT_EQ(host.createInstance(iid, iid, &object), kResultOk);
    IPtr<IMessage> message = owned(static_cast<IMessage*>(object));
    message->setMessageID(id);
    return message;
}

TEST(ComponentBaseTest, KeepsTheFirstHostContextUntilTerminate)
{
    IPtr<HostApplication> first = owned(new HostApplication);
    IPtr<HostApplication> second = owned(new HostApplication);
    IPtr<TextRecorder> object = owned(new TextRecorder);

    EXPECT_EQ(object->initialize(first->unknownCast()), kResultOk);
    EXPECT_EQ(first->getRefCount(), 2u);
    EXPECT_EQ(object->initialize(second->unknownCast()), kResultFalse);
    EXPECT_EQ(object->getHostContext(), first->unknownCast());
    EXPECT_EQ(second->getRefCount(), 1u);

    EXPECT_EQ(object->terminate(), kResultOk);
    EXPECT_EQ(object->getHostContext(), nullptr);
    EXPECT_EQ(first->getRefCount(), 1u);
    EXPECT_EQ(object->initialize(second->unknownCast()), kResultOk);
    object->terminate();
}

TEST(ComponentBaseTest, AnswersItsTwoInterfaces)
{
    IPtr<TextRecorder> object = owned(new TextRecorder);
    for (const auto* iid : {FUnknown::iid, IPluginBase::iid, IConnectionPoint::iid})
    {
        void* found = nullptr;
        ASSERT_EQ(object->queryInterface(iid, &found), kResultOk);
        static_cast<FUnknown*>(found)->release();
    }
    void* found = &found;
    EXPECT_EQ(object->queryInterface(IMessage::iid, &found), kNoInterface);
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(object->getRefCount(), 1u);
}

TEST(ComponentBaseTest, KeepsOnePeer)
{
    IPtr<TextRecorder> object = owned(new TextRecorder);
    IPtr<TextRecorder> peer = owned(new TextRecorder);
    IPtr<TextRecorder> stranger = owned(new TextRecorder);

    EXPECT_EQ(object->connect(nullptr), kInvalidArgument);
    EXPECT_EQ(object->disconnect(peer), kResultFalse);
    EXPECT_EQ(object->connect(peer), kResultOk);
    EXPECT_EQ(peer->getRefCount(), 2u);
    EXPECT_EQ(object->connect(stranger), kResultFalse);
    EXPECT_EQ(object->disconnect(stranger), kResultFalse);
    EXPECT_EQ(object->disconnect(nullptr), kResultFalse);
    EXPECT_EQ(object->getPeer(), static_cast<IConnectionPoint*>(peer.get()));

    EXPECT_EQ(object->disconnect(peer), kResultOk);
    EXPECT_EQ(object->getPeer(), nullptr);
    EXPECT_EQ(peer->getRefCount(), 1u);
    EXPECT_EQ(object->connect(stranger), kResultOk);
    EXPECT_EQ(object->disconnect(stranger), kResultOk);
}

TEST_F(ConnectedPair, TerminateDisconnectsThePeerFromUs)
{
    EXPECT_EQ(sender->terminate(), kResultOk);
    EXPECT_EQ(sender->getPeer(), nullptr);
    EXPECT_EQ(receiver->getPeer(), nullptr);
    // Ours and the connection helper's are all that is left.
    EXPECT_EQ(sender->getRefCount(), 2u);
    EXPECT_EQ(receiver->getRefCount(), 2u);
    EXPECT_EQ(host->getRefCount(), 2u);
}

TEST_F(ConnectedPair, TextReachesThePeerAsUtf8AndTheAnswerComesBack)
{
    receiver->answer = kResultFalse;
    EXPECT_EQ(sender->sendTextMessage("Gr\xC3\xBC\xC3\x9F"
                                      "e \xE2\x82\xAC 100% %s"),
              kResultFalse);
    EXPECT_EQ(receiver->sendTextMessage("back"), kResultOk);
    ASSERT_EQ(receiver->texts.size(), 1u);
    EXPECT_EQ(receiver->texts[0], "Gr\xC3\xBC\xC3\x9F"
                                  "e \xE2\x82\xAC 100% %s");
    ASSERT_EQ(sender->texts.size(), 1u);
    EXPECT_EQ(sender->texts[0], "back");
}

TEST_F(ConnectedPair, LongTextsAreCutToOneString128)
{
    const std::string longText(300, 'a');
    EXPECT_EQ(sender->sendTextMessage(longText.c_str()), kResultOk);
    ASSERT_EQ(receiver->texts.size(), 1u);
    EXPECT_EQ(receiver->texts[0], std::string(127, 'a'));
}

TEST_F(ConnectedPair, NotifyAnswersOnlyTextMessagesWithText)
{
    EXPECT_EQ(receiver->notify(nullptr), kInvalidArgument);
    EXPECT_EQ(receiver->notify(newMessage(*host, "Other")), kResultFalse);
    EXPECT_EQ(receiver->notify(newMessage(*host, nullptr)), kResultFalse);
    EXPECT_EQ(receiver->notify(newMessage(*host, "TextMessage")), kResultFalse);

    IPtr<IMessage> wrongKind = newMessage(*host, "TextMessage");
    wrongKind->getAttributes()->setInt("Text", 5);
    EXPECT_EQ(receiver->notify(wrongKind), kResultFalse);

    IPtr<IMessage> text = newMessage(*host, "TextMessage");
    text->getAttributes()->setString("Text", u"abc");
    EXPECT_EQ(receiver->notify(text), kResultOk);
    EXPECT_EQ(receiver->texts, std::vector<std::string>{"abc"});
}

TEST(ComponentBaseTest, UnterminatedTextStopsAtTheBuffer)
{
    IPtr<TextRecorder> receiver = owned(new TextRecorder);
    IPtr<UnterminatedTextMessage> message = owned(new UnterminatedTextMessage);
    EXPECT_EQ(receiver->notify(message), kResultOk);
    EXPECT_EQ(message->list.requestedBytes, 256u);
    ASSERT_EQ(receiver->texts.size(), 1u);
    EXPECT_EQ(receiver->texts[0], std::string(128, 'x'));
}

TEST(ComponentBaseTest, SendingNeedsAHostApplicationAndAPeer)
{
    IPtr<HostApplication> host = owned(new HostApplication);
    IPtr<TextRecorder> sender = owned(new TextRecorder);
    IPtr<TextRecorder> peer = owned(new TextRecorder);

    EXPECT_EQ(sender->sendTextMessage("lost"), kResultFalse); // neither
    EXPECT_EQ(sender->allocateMessage(), nullptr);
    sender->connect(peer);
    EXPECT_EQ(sender->sendTextMessage("lost"), kResultFalse); // no host
    sender->initialize(peer->unknownCast()); // a context that is no host application
    EXPECT_EQ(sender->sendTextMessage("lost"), kResultFalse);
    sender->terminate();

    sender->initialize(host->unknownCast());
    EXPECT_EQ(sender->sendTextMessage("lost"), kResultFalse); // no peer: terminate dropped it
    EXPECT_EQ(sender->sendTextMessage(nullptr), kInvalidArgument);
    EXPECT_EQ(sender->sendMessage(nullptr), kResultFalse);
    EXPECT_TRUE(peer->texts.empty());
    sender->terminate();
    EXPECT_EQ(HostMessage::getLiveCount(), 0);
}

} // namespace
