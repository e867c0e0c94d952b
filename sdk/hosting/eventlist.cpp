#include "hosting/eventlist.h"

#include <algorithm>

namespace Steinberg::Vst::Hosting
{

EventList::EventList(int32 maxEvents)
    : maxEvents(static_cast<std::size_t>(std::max<int32>(maxEvents, 0)))
{
    events.reserve(this->maxEvents);
}

tresult PLUGIN_API EventList::getEvent(int32 index, Event& e)
{
    if (index < 0 || index >= getEventCount())
        return kInvalidArgument;
    e = events[static_cast<std::size_t>(index)];
    return kResultOk;
}

tresult PLUGIN_API EventList::addEvent(Event& e)
{
    if (events.size() >= maxEvents)
        return kResultFalse;
    events.push_back(e);
    return kResultOk;
}

} // namespace Steinberg::Vst::Hosting
