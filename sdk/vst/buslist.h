// The buses of one media type and direction, in the order the host sees them.
#pragma once

#include "vst/bus.h"

#include <memory>
#include <vector>

namespace Steinberg::Vst
{

class BusList
{
public:
    BusList(MediaType type, BusDirection direction)
        : type(type)
        , direction(direction)
    {
    }
    BusList(const BusList&) = delete;
    BusList& operator=(const BusList&) = delete;

    MediaType getType() const { return type; }
    BusDirection getDirection() const { return direction; }

    int32 size() const { return static_cast<int32>(buses.size()); }
    bool empty() const { return buses.empty(); }
    // The bus at index, or null when there is none.
    Bus* at(int32 index) const;

    // Takes ownership of bus and returns it, or null (the bus is then deleted)
    // when bus is null or the list could not grow.
    Bus* append(std::unique_ptr<Bus> bus) noexcept;
    void clear() { buses.clear(); }

private:
    MediaType type;
    BusDirection direction;
    std::vector<std::unique_ptr<Bus>> buses;
};

} // namespace Steinberg::Vst
