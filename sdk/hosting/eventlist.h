// The host's event list of a block. Our plug-in reads no events, so hosts
// and tests mostly hand it over empty; it holds up to a fixed number of
// events, reserved up front, so that adding allocates nothing.
#pragma once

#include "base/fobject.h"
#include "pluginterfaces/vst/ivstevents.h"

#include <vector>

namespace Steinberg::Vst::Hosting
{

class EventList : public FObject, public IEventList
{
public:
    explicit EventList(int32 maxEvents = 64);

    int32 PLUGIN_API getEventCount() override { return static_cast<int32>(events.size()); }
    // kInvalidArgument for an index outside 0..count-1.
    tresult PLUGIN_API getEvent(int32 index, Event& e) override;
    // kResultFalse when the list is full.
    tresult PLUGIN_API addEvent(Event& e) override;

    void clear() { events.clear(); }

    FUNKNOWN_METHODS(IEventList, FObject)

private:
    std::size_t maxEvents;
    std::vector<Event> events;
};

} // namespace Steinberg::Vst::Hosting
