// Connects a component and its edit controller through their connection
// points, each to the other, as a host does after creating both.
#pragma once

#include "base/smartpointer.h"
#include "pluginterfaces/vst/ivstmessage.h"

namespace Steinberg::Vst::Hosting
{

class ComponentConnection
{
public:
    ComponentConnection() = default;
    // Disconnects if still connected.
    ~ComponentConnection();
    ComponentConnection(const ComponentConnection&) = delete;
    ComponentConnection& operator=(const ComponentConnection&) = delete;

    // Asks both objects for IConnectionPoint and connects component to
    // controller, then controller to component. kInvalidArgument for a null
    // object, kNoInterface when one lacks a connection point, kResultFalse
    // when already connected; a refusal from either connect is returned after
    // the other direction has been undone.
    tresult connect(FUnknown* component, FUnknown* controller);
    // Disconnects both directions and drops the connection points. kResultFalse
    // when not connected; otherwise the first failing disconnect's result, or
    // kResultOk.
    tresult disconnect();

    bool isConnected() const { return componentPoint.get() != nullptr; }

private:
    IPtr<IConnectionPoint> componentPoint;
    IPtr<IConnectionPoint> controllerPoint;
};

} // namespace Steinberg::Vst::Hosting
