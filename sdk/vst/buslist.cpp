#include "vst/buslist.h"

#include <new>

namespace Steinberg::Vst
{

Bus* BusList::at(int32 index) const
{
    if (index < 0 || index >= size())
        return nullptr;
    return buses[static_cast<std::size_t>(index)].get();
}

Bus* BusList::append(std::unique_ptr<Bus> bus) noexcept
{
    if (!bus)
        return nullptr;
    try
    {
        buses.push_back(std::move(bus));
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
    return buses.back().get();
}

} // namespace Steinberg::Vst
