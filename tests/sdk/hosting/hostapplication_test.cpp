// The host application, its messages and attribute lists, through the
// interfaces a plug-in uses.
#include "base/smartpointer.h"
#include "hosting/hostapplication.h"
#include "hosting/hostattributelist.h"
#include "hosting/hostmessage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace Steinberg::Vst::Hosting;

namespace
{

class HostApplicationTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        app.reset();
        EXPECT_EQ(HostMessage::getLiveCount(), 0);
        EXPECT_EQ(HostAttributeList::getLiveCount(), 0);
    }

    // As a plug-in allocates a message: IMessage's ID as class and interface.
    IPtr<IMessage> allocateMessage()
    {
        FUnknownPtr<IHostApplication> host(app.get()->unknownCast());
        void* obj = nullptr;
        TUID cid, iid;
        std::memcpy(cid, IMessage::iid, sizeof(TUID));
        std::memcpy(iid, IMessage::iid, sizeof(TUID));
        EXPECT_EQ(host->createInstance(cid, iid, &obj), kResultOk);
        return owned(static_cast<IMessage*>(obj));
    }

    IPtr<HostApplication> app = owned(new HostApplication);
};

TEST_F(HostApplicationTest, NamesItselfInUtf16)
{
    String128 name;
    std::memset(name, 0xFF, sizeof(name));
    ASSERT_EQ(app->getName(name), kResultOk);
    EXPECT_EQ(std::u16string(name), u"Ferrovane Host");
    EXPECT_EQ(app->getName(nullptr), kInvalidArgument);
}

TEST_F(HostApplicationTest, AnswersItsInterfacesOnly)
{
    void* obj = nullptr;
    ASSERT_EQ(app->queryInterface(IHostApplication::iid, &obj), kResultOk);
    EXPECT_EQ(obj, static_cast<IHostApplication*>(app.get()));
    static_cast<IHostApplication*>(obj)->release();
    ASSERT_EQ(app->queryInterface(FUnknown::iid, &obj), kResultOk);
    static_cast<FUnknown*>(obj)->release();
    obj = &obj;
    EXPECT_EQ(app->queryInterface(IMessage::iid, &obj), kNoInterface);
    EXPECT_EQ(obj, nullptr);
    EXPECT_EQ(app->getRefCount(), 1u);
}

TEST_F(HostApplicationTest, CreatesMessagesAndListsWithOneReference)
{
    IPtr<IMessage> message = allocateMessage();
    ASSERT_NE(message.get(), nullptr);
    EXPECT_EQ(HostMessage::getLiveCount(), 1);
    EXPECT_EQ(message->addRef(), 2u);
    EXPECT_EQ(message->release(), 1u);

    void* obj = nullptr;
    TUID listId;
    std::memcpy(listId, IAttributeList::iid, sizeof(TUID));
    ASSERT_EQ(app->createInstance(listId, listId, &obj), kResultOk);
    auto* list = static_cast<IAttributeList*>(obj);
    EXPECT_EQ(list->release(), 0u);
}

TEST_F(HostApplicationTest, RefusesOtherClassesAndInterfacesWithoutLeaking)
{
    TUID messageId, streamId, listId;
    std::memcpy(messageId, IMessage::iid, sizeof(TUID));
    std::memcpy(listId, IAttributeList::iid, sizeof(TUID));
    std::memcpy(streamId, IHostApplication::iid, sizeof(TUID));
    void* obj = &obj;

    EXPECT_EQ(app->createInstance(streamId, streamId, &obj), kResultFalse);
    EXPECT_EQ(obj, nullptr);
    obj = &obj;
    EXPECT_EQ(app->createInstance(messageId, listId, &obj), kNoInterface);
    EXPECT_EQ(obj, nullptr);
    EXPECT_EQ(HostMessage::getLiveCount(), 0);
    EXPECT_EQ(HostAttributeList::getLiveCount(), 0);

    EXPECT_EQ(app->createInstance(nullptr, messageId, &obj), kInvalidArgument);
    EXPECT_EQ(app->createInstance(messageId, nullptr, &obj), kInvalidArgument);
    EXPECT_EQ(app->createInstance(messageId, messageId, nullptr), kInvalidArgument);
}

TEST_F(HostApplicationTest, MessageKeepsItsIdAndOwnsItsAttributes)
{
    IPtr<IMessage> message = allocateMessage();
    EXPECT_EQ(message->getMessageID(), nullptr);
    message->setMessageID("TextMessage");
    EXPECT_STREQ(message->getMessageID(), "TextMessage");
    message->setMessageID(nullptr);
    EXPECT_EQ(message->getMessageID(), nullptr);

    IAttributeList* attributes = message->getAttributes();
    ASSERT_NE(attributes, nullptr);
    EXPECT_EQ(attributes, message->getAttributes());
    EXPECT_EQ(attributes->setString("Text", u"hello"), kResultOk);
    // The message's last release takes its list with it.
    message.reset();
    EXPECT_EQ(HostAttributeList::getLiveCount(), 0);
}

class AttributeListTest : public ::testing::Test
{
protected:
    IPtr<HostAttributeList> list = owned(new HostAttributeList);
};

TEST_F(AttributeListTest, KeepsEachKindOfValue)
{
    ASSERT_EQ(list->setInt("int", -5), kResultOk);
    ASSERT_EQ(list->setFloat("float", 0.25), kResultOk);
    ASSERT_EQ(list->setString("text", u"abc"), kResultOk);
    const uint8 bytes[] = {1, 0, 2};
    ASSERT_EQ(list->setBinary("bin", bytes, sizeof(bytes)), kResultOk);

    int64 i = 0;
    double f = 0.0;
    TChar text[8] = {};
    const void* data = nullptr;
    uint32 size = 0;
    EXPECT_EQ(list->getInt("int", i), kResultOk);
    EXPECT_EQ(i, -5);
    EXPECT_EQ(list->getFloat("float", f), kResultOk);
    EXPECT_EQ(f, 0.25);
    EXPECT_EQ(list->getString("text", text, sizeof(text)), kResultOk);
    EXPECT_EQ(std::u16string(text), u"abc");
    EXPECT_EQ(list->getBinary("bin", data, size), kResultOk);
    ASSERT_EQ(size, 3u);
    EXPECT_NE(data, static_cast<const void*>(bytes));
    EXPECT_EQ(std::memcmp(data, bytes, 3), 0);

    // A key set again takes the new value, of whatever kind.
    ASSERT_EQ(list->setFloat("int", 1.5), kResultOk);
    EXPECT_EQ(list->getInt("int", i), kResultFalse);
    EXPECT_EQ(list->getFloat("int", f), kResultOk);
    EXPECT_EQ(f, 1.5);
}

TEST_F(AttributeListTest, MissingKeysAndOtherKindsLeaveTheCallersValue)
{
    list->setInt("int", 7);
    double f = 3.0;
    int64 i = 9;
    TChar text[4] = {u'x', 0};
    const void* data = &f;
    uint32 size = 11;
    EXPECT_EQ(list->getFloat("int", f), kResultFalse);
    EXPECT_EQ(list->getInt("none", i), kResultFalse);
    EXPECT_EQ(list->getString("int", text, sizeof(text)), kResultFalse);
    EXPECT_EQ(list->getBinary("int", data, size), kResultFalse);
    EXPECT_EQ(f, 3.0);
    EXPECT_EQ(i, 9);
    EXPECT_EQ(text[0], u'x');
    EXPECT_EQ(data, &f);
    EXPECT_EQ(size, 11u);
}

TEST_F(AttributeListTest, NullArgumentsAreRefused)
{
    int64 i = 0;
    double f = 0.0;
    TChar text[4];
    const void* data = nullptr;
    uint32 size = 0;
    EXPECT_EQ(list->setInt(nullptr, 1), kInvalidArgument);
    EXPECT_EQ(list->getInt(nullptr, i), kInvalidArgument);
    EXPECT_EQ(list->setFloat(nullptr, 1.0), kInvalidArgument);
    EXPECT_EQ(list->getFloat(nullptr, f), kInvalidArgument);
    EXPECT_EQ(list->setString(nullptr, u"a"), kInvalidArgument);
    EXPECT_EQ(list->setString("a", nullptr), kInvalidArgument);
    EXPECT_EQ(list->getString(nullptr, text, sizeof(text)), kInvalidArgument);
    EXPECT_EQ(list->getString("a", nullptr, sizeof(text)), kInvalidArgument);
    EXPECT_EQ(list->setBinary(nullptr, text, 2), kInvalidArgument);
    EXPECT_EQ(list->setBinary("b", nullptr, 2), kInvalidArgument);
    EXPECT_EQ(list->getBinary(nullptr, data, size), kInvalidArgument);

    // Empty binary data is a value like any other.
    ASSERT_EQ(list->setBinary("b", nullptr, 0), kResultOk);
    EXPECT_EQ(list->getBinary("b", data, size), kResultOk);
    EXPECT_EQ(size, 0u);
}

// getString takes its size in bytes and always leaves a terminated text.
TEST_F(AttributeListTest, GetStringCopiesWhatFitsInTheByteSize)
{
    ASSERT_EQ(list->setString("text", u"abcdef"), kResultOk);
    struct Case
    {
        uint32 sizeInBytes;
        tresult result;
        std::u16string text;
    };
    const Case cases[] = {
        {0, kInvalidArgument, u"????????"},
        {1, kInvalidArgument, u"????????"},
        {2, kResultOk, u""},
        {3, kResultOk, u""},
        {8, kResultOk, u"abc"},
        {13, kResultOk, u"abcde"},
        {14, kResultOk, u"abcdef"},
        {16, kResultOk, u"abcdef"},
    };
    for (const Case& c : cases)
    {
        TChar buffer[9] = u"????????";
        EXPECT_EQ(list->getString("text", buffer, c.sizeInBytes), c.result) << c.sizeInBytes;
        EXPECT_EQ(std::u16string(buffer), c.text) << c.sizeInBytes;
    }
}

TEST_F(AttributeListTest, StringsEndAtTheirFirstZeroUnit)
{
    const TChar withZero[] = {u'a', u'b', 0, u'c', 0};
    ASSERT_EQ(list->setString("text", withZero), kResultOk);
    TChar buffer[8];
    ASSERT_EQ(list->getString("text", buffer, sizeof(buffer)), kResultOk);
    EXPECT_EQ(std::u16string(buffer), u"ab");
}

} // namespace
