// The host's IAttributeList: typed values under text keys, as carried by a
// message.
#pragma once

#include "base/fobject.h"
#include "pluginterfaces/vst/ivstattributes.h"

#include <atomic>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace Steinberg::Vst::Hosting
{

// Null keys, null strings and null data give kInvalidArgument; a key that is
// missing or holds another kind of value gives kResultFalse and leaves the
// caller's variables alone. Setting a key replaces its value, whatever kind
// it had.
class HostAttributeList : public FObject, public IAttributeList
{
public:
    HostAttributeList();
    ~HostAttributeList() override;

    tresult PLUGIN_API setInt(AttrID id, int64 value) override;
    tresult PLUGIN_API getInt(AttrID id, int64& value) override;
    tresult PLUGIN_API setFloat(AttrID id, double value) override;
    tresult PLUGIN_API getFloat(AttrID id, double& value) override;
    // Stores the text up to its first 0 unit.
    tresult PLUGIN_API setString(AttrID id, const TChar* string) override;
    // Copies as much of the text as fits in sizeInBytes (whole units) and
    // always ends it with a 0 unit: a longer text is cut off, still
    // kResultOk. A buffer with no room for one unit gives kInvalidArgument.
    tresult PLUGIN_API getString(AttrID id, TChar* string, uint32 sizeInBytes) override;
    // A copy of the bytes; data may be null only when sizeInBytes is 0.
    tresult PLUGIN_API setBinary(AttrID id, const void* data, uint32 sizeInBytes) override;
    // The pointer stays owned by the list, valid until the key is set again
    // or the list is destroyed.
    tresult PLUGIN_API getBinary(AttrID id, const void*& data, uint32& sizeInBytes) override;

    // Lists alive in this process, for leak checks in tests.
    static int32 getLiveCount() { return liveCount.load(); }

    FUNKNOWN_METHODS(IAttributeList, FObject)

private:
    using Value = std::variant<int64, double, std::u16string, std::vector<uint8>>;

    template <typename T>
    const T* find(AttrID id) const;
    // The int and float accessors: a null ID is refused, a missing or
    // differently typed value gives kResultFalse.
    template <typename T>
    tresult store(AttrID id, T value);
    template <typename T>
    tresult load(AttrID id, T& value) const;

    std::map<std::string, Value> values;
    static std::atomic<int32> liveCount;
};

} // namespace Steinberg::Vst::Hosting
