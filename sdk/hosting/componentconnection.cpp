#include "hosting/componentconnection.h"

namespace Steinberg::Vst::Hosting
{

ComponentConnection::~ComponentConnection()
{
    disconnect();
}

tresult ComponentConnection::connect(FUnknown* component, FUnknown* controller)
{
    if (component == nullptr || controller == nullptr)
        return kInvalidArgument;
    if (isConnected())
        return kResultFalse;
    FUnknownPtr<IConnectionPoint> fromComponent(component);
    FUnknownPtr<IConnectionPoint> fromController(controller);
    if (!fromComponent || !fromController)
        return kNoInterface;

    tresult result = fromComponent->connect(fromController);
    if (result != kResultOk)
        return result;
    result = fromController->connect(fromComponent);
    if (result != kResultOk)
    {
        fromComponent->disconnect(fromController);
        return result;
    }
    componentPoint = fromComponent;
    controllerPoint = fromController;
    return kResultOk;
}

tresult ComponentConnection::disconnect()
{
    if (!isConnected())
        return kResultFalse;
    tresult first = componentPoint->disconnect(controllerPoint);
    tresult second = controllerPoint->disconnect(componentPoint);
    componentPoint.reset();
    controllerPoint.reset();
    return first != kResultOk ? first : second;
}

} // namespace Steinberg::Vst::Hosting
