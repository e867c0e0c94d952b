// The host's IMessage: an ID and an attribute list.
#pragma once

#include "base/fobject.h"
#include "pluginterfaces/vst/ivstmessage.h"

#include <atomic>
#include <optional>
#include <string>

namespace Steinberg::Vst::Hosting
{

class HostAttributeList;

class HostMessage : public FObject, public IMessage
{
public:
    HostMessage();
    ~HostMessage() override;

    // Null until an ID is set; setMessageID(nullptr) clears it.
    FIDString PLUGIN_API getMessageID() override;
    void PLUGIN_API setMessageID(FIDString id) override;
    // Owned by the message, like every host's: the caller does not release it.
    IAttributeList* PLUGIN_API getAttributes() override;

    // Messages alive in this process, for leak checks in tests.
    static int32 getLiveCount() { return liveCount.load(); }

    FUNKNOWN_METHODS(IMessage, FObject)

private:
    std::optional<std::string> messageId;
    HostAttributeList* attributes;
    static std::atomic<int32> liveCount;
};

} // namespace Steinberg::Vst::Hosting
