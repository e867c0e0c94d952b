// The ports of the two LV2 plug-ins, mono and stereo, as the plug-in, its UI
// and the Turtle generator all see them. The four control ports come first,
// at the same indices in both plug-ins, so that one UI serves both; the
// audio inputs and then the audio outputs follow.
#pragma once

#include "drive_text_scale.h"
#include "module/module_identity.h"
#include "parameter_table.h"

#include <cstdint>
#include <span>

namespace ferrovane::lv2
{

// How a control port's value stands for its parameter's normalized value.
enum class PortScale
{
    // The value shown for Drive, on its text scale.
    DriveText,
    // The normalized value itself (the HQ and BW switches).
    Normalized,
    // The host's enabled port: 1 processes, 0 is the parameter's bypass.
    Inverted,
};

struct ControlPort
{
    std::uint32_t index;
    const char* symbol;
    const char* name;
    PortScale scale;
    const ParameterDefinition& parameter;
};

inline constexpr ControlPort kDrivePort{0, "drive", kDriveParameter.title, PortScale::DriveText,
                                        kDriveParameter};
inline constexpr ControlPort kHQPort{1, "hq", kHQParameter.title, PortScale::Normalized,
                                     kHQParameter};
inline constexpr ControlPort kBWPort{2, "bw", kBWParameter.title, PortScale::Normalized,
                                     kBWParameter};
inline constexpr ControlPort kEnabledPort{3, "enabled", "Enabled", PortScale::Inverted,
                                          kBypassParameter};
inline constexpr const ControlPort* kControlPorts[] = {&kDrivePort, &kHQPort, &kBWPort,
                                                       &kEnabledPort};
inline constexpr std::uint32_t kControlPortCount = 4;

// The control port at `index`, or null for an audio port or none.
constexpr const ControlPort* controlPortAt(std::uint32_t index)
{
    return index < kControlPortCount ? kControlPorts[index] : nullptr;
}

// The control port of parameter `id`, or null when it has none.
constexpr const ControlPort* controlPortFor(std::uint32_t id)
{
    for (const ControlPort* port : kControlPorts)
        if (port->parameter.id == id)
            return port;
    return nullptr;
}

// The normalized parameter value that a port value stands for. Drive is held
// to its scale; NaN stays NaN, for the processing to ignore as it does any NaN.
constexpr double normalizedFromPort(const ControlPort& port, float value)
{
    switch (port.scale)
    {
    case PortScale::DriveText:
        return normalizedFromDriveText(value);
    case PortScale::Normalized:
        return value;
    case PortScale::Inverted:
        return 1.0 - value;
    }
    return value;
}

constexpr float portFromNormalized(const ControlPort& port, double normalized)
{
    switch (port.scale)
    {
    case PortScale::DriveText:
        return static_cast<float>(driveTextFromNormalized(normalized));
    case PortScale::Normalized:
        return static_cast<float>(normalized);
    case PortScale::Inverted:
        return static_cast<float>(1.0 - normalized);
    }
    return static_cast<float>(normalized);
}

struct AudioPortNames
{
    const char* symbol;
    const char* name;
};

// One of the two plug-ins. Audio input c is port kControlPortCount + c,
// audio output c is port kControlPortCount + channels + c.
struct Variant
{
    const char* uri;
    const char* name;
    std::span<const AudioPortNames> inputs;
    std::span<const AudioPortNames> outputs;

    std::uint32_t channels() const { return static_cast<std::uint32_t>(inputs.size()); }
    std::uint32_t portCount() const { return kControlPortCount + 2 * channels(); }
    std::uint32_t inputPort(std::uint32_t channel) const { return kControlPortCount + channel; }
    std::uint32_t outputPort(std::uint32_t channel) const
    {
        return kControlPortCount + channels() + channel;
    }
};

inline constexpr AudioPortNames kMonoInputs[] = {{"in", "In"}};
inline constexpr AudioPortNames kMonoOutputs[] = {{"out", "Out"}};
inline constexpr AudioPortNames kStereoInputs[] = {{"in_l", "Left In"}, {"in_r", "Right In"}};
inline constexpr AudioPortNames kStereoOutputs[] = {{"out_l", "Left Out"}, {"out_r", "Right Out"}};

// The URIs name the plug-ins to hosts and stay as they are, as class IDs do;
// the plug-in name is the top-level CMakeLists.txt's.
inline constexpr const char* kUiUri = "urn:vornhage:ferrovane:ui";
inline constexpr Variant kMonoVariant{"urn:vornhage:ferrovane:mono", FERROVANE_PLUGIN_NAME " Mono",
                                      kMonoInputs, kMonoOutputs};
inline constexpr Variant kStereoVariant{"urn:vornhage:ferrovane:stereo", FERROVANE_PLUGIN_NAME,
                                        kStereoInputs, kStereoOutputs};
// In lv2_descriptor's index order.
inline constexpr const Variant* kVariants[] = {&kMonoVariant, &kStereoVariant};

} // namespace ferrovane::lv2
