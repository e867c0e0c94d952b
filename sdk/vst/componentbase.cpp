#include "vst/componentbase.h"

#include "base/ustring.h"
#include "pluginterfaces/vst/ivstattributes.h"
#include "pluginterfaces/vst/ivsthostapplication.h"

#include <cstring>

namespace Steinberg::Vst
{

namespace
{

constexpr const char8* kTextMessageId = "TextMessage";
constexpr IAttributeList::AttrID kTextAttribute = "Text";

// Every UTF-16 unit of a String128 takes at most three UTF-8 bytes (a pair
// of surrogates four for two units).
constexpr int32 kUtf8TextSize = kString128Units * 3 + 1;

} // namespace

tresult PLUGIN_API ComponentBase::initialize(FUnknown* context)
{
    if (hostContext)
        return kResultFalse;
    hostContext = context;
    return kResultOk;
}

tresult PLUGIN_API ComponentBase::terminate()
{
    hostContext.reset();
    // Dropped before the call, so that a peer calling back finds us unconnected.
    IPtr<IConnectionPoint> peer = std::move(peerConnection);
    if (peer)
        peer->disconnect(this);
    return kResultOk;
}

tresult PLUGIN_API ComponentBase::connect(IConnectionPoint* other)
{
    if (other == nullptr)
        return kInvalidArgument;
    if (peerConnection)
        return kResultFalse;
    peerConnection = other;
    return kResultOk;
}

tresult PLUGIN_API ComponentBase::disconnect(IConnectionPoint* other)
{
    if (!peerConnection || other != peerConnection.get())
        return kResultFalse;
    peerConnection.reset();
    return kResultOk;
}

tresult PLUGIN_API ComponentBase::notify(IMessage* message)
{
    if (message == nullptr)
        return kInvalidArgument;
    const FIDString id = message->getMessageID();
    if (id == nullptr || std::strcmp(id, kTextMessageId) != 0)
        return kResultFalse;
    IAttributeList* attributes = message->getAttributes();
    if (attributes == nullptr)
        return kResultFalse;

    // The list may fill the whole buffer without a terminator: the conversion
    // below reads no further than the buffer's units.
    String128 wide{};
    if (attributes->getString(kTextAttribute, wide, sizeof(wide)) != kResultOk)
        return kResultFalse;
    char8 text[kUtf8TextSize];
    utf16ToUtf8(text, kUtf8TextSize, wide, kString128Units);
    return receiveText(text);
}

IMessage* ComponentBase::allocateMessage() const
{
    FUnknownPtr<IHostApplication> application(hostContext.get());
    if (!application)
        return nullptr;
    TUID messageIid;
    std::memcpy(messageIid, IMessage::iid, sizeof(TUID));
    void* object = nullptr;
    if (application->createInstance(messageIid, messageIid, &object) != kResultOk ||
        object == nullptr)
        return nullptr;
    return static_cast<IMessage*>(object);
}

tresult ComponentBase::sendMessage(IMessage* message) const
{
    if (message == nullptr || !peerConnection)
        return kResultFalse;
    return peerConnection->notify(message);
}

tresult ComponentBase::sendTextMessage(const char8* text) const
{
    if (text == nullptr)
        return kInvalidArgument;
    if (!peerConnection)
        return kResultFalse;
    IPtr<IMessage> message = owned(allocateMessage());
    if (!message)
        return kResultFalse;
    IAttributeList* attributes = message->getAttributes();
    if (attributes == nullptr)
        return kResultFalse;

    message->setMessageID(kTextMessageId);
    String128 wide{};
    utf8ToUtf16(wide, kString128Units, text);
    if (attributes->setString(kTextAttribute, wide) != kResultOk)
        return kResultFalse;
    return sendMessage(message);
}

tresult ComponentBase::receiveText(const char8*)
{
    return kResultOk;
}

} // namespace Steinberg::Vst
