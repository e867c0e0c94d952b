#include "hosting/hostmessage.h"

#include "hosting/hostattributelist.h"

namespace Steinberg::Vst::Hosting
{

std::atomic<int32> HostMessage::liveCount{0};

HostMessage::HostMessage()
    : attributes(new HostAttributeList)
{
    ++liveCount;
}

HostMessage::~HostMessage()
{
    attributes->release();
    --liveCount;
}

FIDString PLUGIN_API HostMessage::getMessageID()
{
    return messageId ? messageId->c_str() : nullptr;
}

void PLUGIN_API HostMessage::setMessageID(FIDString id)
{
    if (id == nullptr)
        messageId.reset();
    else
        messageId = id;
}

IAttributeList* PLUGIN_API HostMessage::getAttributes()
{
    return attributes;
}

} // namespace Steinberg::Vst::Hosting
