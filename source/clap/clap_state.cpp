/*
 * Converts engine values to and from the fixed-size saved state, writing the header here and
 * leaving the body to the component's own encoder. The two functions mirror each other, so a
 * change of layout must be made in both.
 */
#include "clap/clap_state.h"

#include <algorithm>

namespace ferrovane::clap
{

StateBytes encodeState(const EngineValues& values)
{
    StateBytes bytes{};
    std::copy(kStateTag.begin(), kStateTag.end(), bytes.begin());
    // Lowest byte first on any machine: version 1 is stored as 1, 0, 0, 0.
    for (std::size_t i = 0; i < 4; ++i)
        bytes[kStateTag.size() + i] = static_cast<std::uint8_t>(kStateVersion >> (8 * i));
    const ComponentState state{static_cast<float>(values.drive),
                               static_cast<float>(values.driveGain), storedSwitch(values.bypass),
                               storedSwitch(values.hq), storedSwitch(values.bw)};
    const ComponentStateBytes component = encodeComponentState(state);
    std::copy(component.begin(), component.end(), bytes.begin() + kStateHeaderBytes);
    return bytes;
}

std::optional<EngineValues> decodeState(const StateBytes& bytes)
{
    if (!std::equal(kStateTag.begin(), kStateTag.end(), bytes.begin()))
        return std::nullopt;
    // Each byte is widened before the shift; as a promoted int, 128 or more shifted by 24 would
    // reach the sign bit.
    std::uint32_t version = 0;
    for (std::size_t i = 0; i < 4; ++i)
        version |= static_cast<std::uint32_t>(bytes[kStateTag.size() + i]) << (8 * i);
    if (version != kStateVersion)
        return std::nullopt;
    ComponentStateBytes component{};
    std::copy(bytes.begin() + kStateHeaderBytes, bytes.end(), component.begin());
    const ComponentState state = decodeComponentState(component);
    return EngineValues{state.drive, state.driveGain, storedSwitchIsOn(state.bypass),
                        storedSwitchIsOn(state.hq), storedSwitchIsOn(state.bw)};
}

} // namespace ferrovane::clap
