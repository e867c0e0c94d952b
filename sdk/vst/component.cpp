#include "vst/component.h"

#include <new>

namespace Steinberg::Vst
{

namespace
{

template <class BusClass, class... Args>
BusClass* addBus(BusList& list, Args... args)
{
    return static_cast<BusClass*>(
        list.append(std::unique_ptr<Bus>(new (std::nothrow) BusClass(args...))));
}

} // namespace

Component::Component()
    : audioInputs(kAudio, kInput)
    , audioOutputs(kAudio, kOutput)
    , eventInputs(kEvent, kInput)
    , eventOutputs(kEvent, kOutput)
{
}

AudioBus* Component::addAudioInput(const TChar* name, SpeakerArrangement arrangement,
                                   BusType busType, int32 flags)
{
    return addBus<AudioBus>(audioInputs, name, busType, flags, arrangement);
}

AudioBus* Component::addAudioOutput(const TChar* name, SpeakerArrangement arrangement,
                                    BusType busType, int32 flags)
{
    return addBus<AudioBus>(audioOutputs, name, busType, flags, arrangement);
}

EventBus* Component::addEventInput(const TChar* name, int32 channels, BusType busType, int32 flags)
{
    return addBus<EventBus>(eventInputs, name, busType, flags, channels);
}

EventBus* Component::addEventOutput(const TChar* name, int32 channels, BusType busType, int32 flags)
{
    return addBus<EventBus>(eventOutputs, name, busType, flags, channels);
}

void Component::removeAudioBusses()
{
    audioInputs.clear();
    audioOutputs.clear();
}

void Component::removeEventBusses()
{
    eventInputs.clear();
    eventOutputs.clear();
}

void Component::removeAllBusses()
{
    removeAudioBusses();
    removeEventBusses();
}

BusList* Component::getBusList(MediaType type, BusDirection dir)
{
    if (type == kAudio)
        return dir == kInput ? &audioInputs : dir == kOutput ? &audioOutputs : nullptr;
    if (type == kEvent)
        return dir == kInput ? &eventInputs : dir == kOutput ? &eventOutputs : nullptr;
    return nullptr;
}

tresult PLUGIN_API Component::initialize(FUnknown* context)
{
    return ComponentBase::initialize(context);
}

tresult PLUGIN_API Component::terminate()
{
    removeAllBusses();
    return ComponentBase::terminate();
}

tresult PLUGIN_API Component::getControllerClassId(TUID classId)
{
    if (classId == nullptr)
        return kInvalidArgument;
    if (!controllerClass.isValid())
        return kResultFalse;
    controllerClass.toTUID(classId);
    return kResultOk;
}

tresult PLUGIN_API Component::setIoMode(IoMode)
{
    return kNotImplemented;
}

int32 PLUGIN_API Component::getBusCount(MediaType type, BusDirection dir)
{
    const BusList* list = getBusList(type, dir);
    return list != nullptr ? list->size() : 0;
}

tresult PLUGIN_API Component::getBusInfo(MediaType type, BusDirection dir, int32 index,
                                         BusInfo& info)
{
    const BusList* list = getBusList(type, dir);
    const Bus* bus = list != nullptr ? list->at(index) : nullptr;
    if (bus == nullptr)
        return kInvalidArgument;
    info.mediaType = type;
    info.direction = dir;
    bus->getInfo(info);
    return kResultOk;
}

tresult PLUGIN_API Component::getRoutingInfo(RoutingInfo&, RoutingInfo&)
{
    return kNotImplemented;
}

tresult PLUGIN_API Component::activateBus(MediaType type, BusDirection dir, int32 index,
                                          TBool state)
{
    const BusList* list = getBusList(type, dir);
    Bus* bus = list != nullptr ? list->at(index) : nullptr;
    if (bus == nullptr)
        return kInvalidArgument;
    bus->setActive(state != 0);
    return kResultOk;
}

tresult PLUGIN_API Component::setActive(TBool)
{
    return kResultOk;
}

tresult PLUGIN_API Component::setState(IBStream*)
{
    return kNotImplemented;
}

tresult PLUGIN_API Component::getState(IBStream*)
{
    return kNotImplemented;
}

} // namespace Steinberg::Vst
