#include "component/component_state.h"

#include <bit>

namespace ferrovane
{

using namespace Steinberg;

namespace
{

constexpr int32 kDriveOffset = 0;
constexpr int32 kDriveGainOffset = 4;
constexpr int32 kBypassOffset = 8;
constexpr int32 kHQOffset = 12;
constexpr int32 kBWOffset = 16;

void put(ComponentStateBytes& bytes, int32 offset, uint32 value)
{
    for (int32 i = 0; i < kComponentStateValueBytes; ++i)
        bytes[static_cast<std::size_t>(offset + i)] = static_cast<uint8>(value >> (8 * i));
}

uint32 get(const ComponentStateBytes& bytes, int32 offset)
{
    uint32 value = 0;
    for (int32 i = 0; i < kComponentStateValueBytes; ++i)
        value |= static_cast<uint32>(bytes[static_cast<std::size_t>(offset + i)]) << (8 * i);
    return value;
}

// One read of one value into its place in bytes, which holds zeros there.
bool readValue(IBStream& stream, ComponentStateBytes& bytes, int32 offset)
{
    return stream.read(bytes.data() + offset, kComponentStateValueBytes, nullptr) == kResultOk;
}

} // namespace

ComponentStateBytes encodeComponentState(const ComponentState& state)
{
    ComponentStateBytes bytes{};
    put(bytes, kDriveOffset, std::bit_cast<uint32>(state.drive));
    put(bytes, kDriveGainOffset, std::bit_cast<uint32>(state.driveGain));
    put(bytes, kBypassOffset, static_cast<uint32>(state.bypass));
    put(bytes, kHQOffset, static_cast<uint32>(state.hq));
    put(bytes, kBWOffset, static_cast<uint32>(state.bw));
    return bytes;
}

ComponentState decodeComponentState(const ComponentStateBytes& bytes)
{
    return {std::bit_cast<float>(get(bytes, kDriveOffset)),
            std::bit_cast<float>(get(bytes, kDriveGainOffset)),
            static_cast<int32>(get(bytes, kBypassOffset)),
            static_cast<int32>(get(bytes, kHQOffset)), static_cast<int32>(get(bytes, kBWOffset))};
}

tresult writeComponentState(IBStream& stream, const ComponentState& state)
{
    ComponentStateBytes bytes = encodeComponentState(state);
    for (int32 offset = 0; offset < kComponentStateBytes; offset += kComponentStateValueBytes)
        stream.write(bytes.data() + offset, kComponentStateValueBytes, nullptr);
    return kResultOk;
}

tresult readComponentState(IBStream& stream, ComponentState& state)
{
    ComponentStateBytes bytes{};
    for (int32 offset = 0; offset < kComponentStateBytes; offset += kComponentStateValueBytes)
    {
        if (!readValue(stream, bytes, offset))
            return kResultFalse;
    }
    state = decodeComponentState(bytes);
    return kResultOk;
}

bool readMirroredComponentState(IBStream& stream, MirroredComponentState& mirrored)
{
    ComponentStateBytes bytes{};
    if (!readValue(stream, bytes, kDriveOffset))
        return false;
    stream.seek(kComponentStateValueBytes, IBStream::kIBSeekCur, nullptr);
    const bool bypassRead = readValue(stream, bytes, kBypassOffset);
    const bool hqRead = readValue(stream, bytes, kHQOffset);
    const bool bwRead = readValue(stream, bytes, kBWOffset);

    const ComponentState state = decodeComponentState(bytes);
    mirrored = {};
    mirrored.drive = state.drive;
    if (bypassRead)
        mirrored.bypass = state.bypass;
    if (hqRead)
        mirrored.hq = state.hq;
    if (bwRead)
        mirrored.bw = state.bw;
    return true;
}

} // namespace ferrovane
