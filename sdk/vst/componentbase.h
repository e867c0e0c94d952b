// The part that components and edit controllers share: the host context they
// are initialized with, the peer they are connected to, and short text
// messages to and from that peer.
#pragma once

#include "base/fobject.h"
#include "base/smartpointer.h"
#include "pluginterfaces/base/ipluginbase.h"
#include "pluginterfaces/vst/ivstmessage.h"

namespace Steinberg::Vst
{

class ComponentBase : public FObject, public IPluginBase, public IConnectionPoint
{
public:
    // Keeps context with a reference; kResultFalse, keeping the first, when a
    // context is already held.
    tresult PLUGIN_API initialize(FUnknown* context) override;
    // Releases the host context; a peer still connected is asked to disconnect
    // from this object and released.
    tresult PLUGIN_API terminate() override;

    // Keeps one peer with a reference: kInvalidArgument for null, kResultFalse
    // while another is connected.
    tresult PLUGIN_API connect(IConnectionPoint* other) override;
    // kResultOk and the peer dropped when other is the connected peer, else
    // kResultFalse.
    tresult PLUGIN_API disconnect(IConnectionPoint* other) override;
    // A "TextMessage" with a "Text" attribute goes to receiveText as UTF-8 and
    // its result is returned. kInvalidArgument for null; kResultFalse for any
    // other message, or a text message without the attribute.
    tresult PLUGIN_API notify(IMessage* message) override;

    FUnknown* getHostContext() const { return hostContext.get(); }
    IConnectionPoint* getPeer() const { return peerConnection.get(); }

    // A new message from the host application, owned by the caller; null when
    // the host context is not an IHostApplication or refuses.
    IMessage* allocateMessage() const;
    // Hands message to the peer's notify; kResultFalse with no peer or no
    // message.
    tresult sendMessage(IMessage* message) const;
    // Sends text (UTF-8, cut to what one String128 holds) as a "TextMessage"
    // with a "Text" attribute. kInvalidArgument for null text; kResultFalse
    // with no peer, or when no message can be made; otherwise what the peer's
    // notify answers.
    tresult sendTextMessage(const char8* text) const;

    // Called by notify for each text message received; does nothing here.
    virtual tresult receiveText(const char8* text);

    DEFINE_INTERFACES
    DEF_INTERFACE(IPluginBase)
    DEF_INTERFACE(IConnectionPoint)
    END_DEFINE_INTERFACES(FObject)
    REFCOUNT_METHODS(FObject)

protected:
    IPtr<FUnknown> hostContext;
    IPtr<IConnectionPoint> peerConnection;
};

} // namespace Steinberg::Vst
