// The buses a component declares: audio buses with a speaker arrangement and
// event buses with a channel count.
#pragma once

#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/vstspeaker.h"

namespace Steinberg::Vst
{

class Bus
{
public:
    Bus(const TChar* name, BusType busType, int32 flags);
    virtual ~Bus() = default;
    Bus(const Bus&) = delete;
    Bus& operator=(const Bus&) = delete;

    bool isActive() const { return active; }
    void setActive(bool state) { active = state; }
    // Texts longer than a String128 are cut off; null gives an empty name.
    void setName(const TChar* newName);
    const TChar* getName() const { return name; }
    BusType getBusType() const { return busType; }
    int32 getFlags() const { return flags; }

    // Fills name, bus type, flags and channel count; the list the bus lives in
    // knows its media type and direction.
    virtual void getInfo(BusInfo& info) const;

protected:
    virtual int32 getChannelCount() const = 0;

private:
    String128 name;
    BusType busType;
    int32 flags;
    bool active = false;
};

class AudioBus : public Bus
{
public:
    AudioBus(const TChar* name, BusType busType, int32 flags, SpeakerArrangement arrangement);

    SpeakerArrangement getArrangement() const { return arrangement; }
    void setArrangement(SpeakerArrangement newArrangement) { arrangement = newArrangement; }

protected:
    // One channel per speaker of the arrangement.
    int32 getChannelCount() const override;

private:
    SpeakerArrangement arrangement;
};

class EventBus : public Bus
{
public:
    EventBus(const TChar* name, BusType busType, int32 flags, int32 channelCount);

protected:
    int32 getChannelCount() const override { return channelCount; }

private:
    int32 channelCount;
};

} // namespace Steinberg::Vst
