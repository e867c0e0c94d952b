#include "vst/bus.h"

#include "base/ustring.h"

namespace Steinberg::Vst
{

Bus::Bus(const TChar* name, BusType busType, int32 flags)
    : name{}
    , busType(busType)
    , flags(flags)
{
    setName(name);
}

void Bus::setName(const TChar* newName)
{
    copyString16(name, kString128Units, newName);
}

void Bus::getInfo(BusInfo& info) const
{
    info.channelCount = getChannelCount();
    copyString16(info.name, kString128Units, name, kString128Units);
    info.busType = busType;
    info.flags = static_cast<uint32>(flags);
}

AudioBus::AudioBus(const TChar* name, BusType busType, int32 flags, SpeakerArrangement arrangement)
    : Bus(name, busType, flags)
    , arrangement(arrangement)
{
}

int32 AudioBus::getChannelCount() const
{
    return SpeakerArr::getChannelCount(arrangement);
}

EventBus::EventBus(const TChar* name, BusType busType, int32 flags, int32 channelCount)
    : Bus(name, busType, flags)
    , channelCount(channelCount)
{
}

} // namespace Steinberg::Vst
