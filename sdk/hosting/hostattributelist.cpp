#include "hosting/hostattributelist.h"

#include <algorithm>
#include <cstring>

namespace Steinberg::Vst::Hosting
{

std::atomic<int32> HostAttributeList::liveCount{0};

HostAttributeList::HostAttributeList()
{
    ++liveCount;
}

HostAttributeList::~HostAttributeList()
{
    --liveCount;
}

template <typename T>
const T* HostAttributeList::find(AttrID id) const
{
    auto it = values.find(id);
    return it == values.end() ? nullptr : std::get_if<T>(&it->second);
}

template <typename T>
tresult HostAttributeList::store(AttrID id, T value)
{
    if (id == nullptr)
        return kInvalidArgument;
    values[id] = value;
    return kResultOk;
}

template <typename T>
tresult HostAttributeList::load(AttrID id, T& value) const
{
    if (id == nullptr)
        return kInvalidArgument;
    const T* stored = find<T>(id);
    if (stored == nullptr)
        return kResultFalse;
    value = *stored;
    return kResultOk;
}

tresult PLUGIN_API HostAttributeList::setInt(AttrID id, int64 value)
{
    return store(id, value);
}

tresult PLUGIN_API HostAttributeList::getInt(AttrID id, int64& value)
{
    return load(id, value);
}

tresult PLUGIN_API HostAttributeList::setFloat(AttrID id, double value)
{
    return store(id, value);
}

tresult PLUGIN_API HostAttributeList::getFloat(AttrID id, double& value)
{
    return load(id, value);
}

tresult PLUGIN_API HostAttributeList::setString(AttrID id, const TChar* string)
{
    if (id == nullptr || string == nullptr)
        return kInvalidArgument;
    values[id] = std::u16string(string);
    return kResultOk;
}

tresult PLUGIN_API HostAttributeList::getString(AttrID id, TChar* string, uint32 sizeInBytes)
{
    const uint32 capacity = sizeInBytes / sizeof(TChar);
    if (id == nullptr || string == nullptr || capacity == 0)
        return kInvalidArgument;
    const std::u16string* stored = find<std::u16string>(id);
    if (stored == nullptr)
        return kResultFalse;
    const std::size_t units = std::min<std::size_t>(stored->size(), capacity - 1);
    std::memcpy(string, stored->data(), units * sizeof(TChar));
    string[units] = 0;
    return kResultOk;
}

tresult PLUGIN_API HostAttributeList::setBinary(AttrID id, const void* data, uint32 sizeInBytes)
{
    if (id == nullptr || (data == nullptr && sizeInBytes != 0))
        return kInvalidArgument;
    const auto* bytes = static_cast<const uint8*>(data);
    values[id] =
        sizeInBytes == 0 ? std::vector<uint8>() : std::vector<uint8>(bytes, bytes + sizeInBytes);
    return kResultOk;
}

tresult PLUGIN_API HostAttributeList::getBinary(AttrID id, const void*& data, uint32& sizeInBytes)
{
    if (id == nullptr)
        return kInvalidArgument;
    const std::vector<uint8>* stored = find<std::vector<uint8>>(id);
    if (stored == nullptr)
        return kResultFalse;
    data = stored->data();
    sizeInBytes = static_cast<uint32>(stored->size());
    return kResultOk;
}

} // namespace Steinberg::Vst::Hosting
