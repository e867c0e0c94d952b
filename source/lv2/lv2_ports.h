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
    // What it does, for hosts to show beside it.
    const char* comment;
};

inline constexpr ControlPort kDrivePort{0,
                                        "drive",
                                        kDriveParameter.title,
                                        PortScale::DriveText,
                                        kDriveParameter,
                                        "Gain into the soft-clipping curve"};
inline constexpr ControlPort kHQPort{1,
                                     "hq",
                                     kHQParameter.title,
                                     PortScale::Normalized,
                                     kHQParameter,
                                     "8x oversampling against aliasing"};
inline constexpr ControlPort kBWPort{2,
                                     "bw",
                                     kBWParameter.title,
                                     PortScale::Normalized,
                                     kBWParameter,
                                     "Hard clamp of the output to full scale"};
inline constexpr ControlPort kEnabledPort{3,
                                          "enabled",
                                          "Enabled",
                                          PortScale::Inverted,
                                          kBypassParameter,
                                          "Off passes the input through unchanged"};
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

struct AudioPort
{
    const char* symbol;
    const char* name;
    // Its channel in the plug-in's main input or output group (port groups'
    // prefixed name), which hosts use to lay out multichannel streams.
    const char* designation;
    const char* comment;
};

// One of the two plug-ins. Audio input c is port kControlPortCount + c,
// audio output c is port kControlPortCount + channels + c. The inputs are
// one port group, the main input, and the outputs the main output.
struct Variant
{
    const char* uri;
    const char* name;
    std::span<const AudioPort> inputs;
    std::span<const AudioPort> outputs;
    // The port groups' class of both groups (prefixed name).
    const char* groupClass;
    // A few words for hosts' plug-in lists.
    const char* shortDescription;

    std::uint32_t channels() const { return static_cast<std::uint32_t>(inputs.size()); }
    std::uint32_t portCount() const { return kControlPortCount + 2 * channels(); }
    std::uint32_t inputPort(std::uint32_t channel) const { return kControlPortCount + channel; }
    std::uint32_t outputPort(std::uint32_t channel) const
    {
        return kControlPortCount + channels() + channel;
    }
};

inline constexpr AudioPort kMonoInputs[] = {{"in", "In", "pg:center", "The input"}};
inline constexpr AudioPort kMonoOutputs[] = {{"out", "Out", "pg:center", "The clipped output"}};
inline constexpr AudioPort kStereoInputs[] = {
    {"in_l", "Left In", "pg:left", "The left channel of the input"},
    {"in_r", "Right In", "pg:right", "The right channel of the input"}};
inline constexpr AudioPort kStereoOutputs[] = {
    {"out_l", "Left Out", "pg:left", "The left channel of the clipped output"},
    {"out_r", "Right Out", "pg:right", "The right channel of the clipped output"}};

// What both plug-ins do, for hosts to show beside them.
inline constexpr const char* kPluginComment =
    "Drives the signal into a fixed soft-clipping curve, with optional 8x oversampling against "
    "aliasing (HQ) and a hard clamp to full scale (BW).";

// The URIs name the plug-ins to hosts and stay as they are, as class IDs do;
// the plug-in name is the top-level CMakeLists.txt's.
inline constexpr const char* kUiUri = "urn:vornhage:ferrovane:ui";
inline constexpr Variant kMonoVariant{"urn:vornhage:ferrovane:mono",
                                      FERROVANE_PLUGIN_NAME " Mono",
                                      kMonoInputs,
                                      kMonoOutputs,
                                      "pg:MonoGroup",
                                      "Soft clipper with oversampling, mono"};
inline constexpr Variant kStereoVariant{"urn:vornhage:ferrovane:stereo",
                                        FERROVANE_PLUGIN_NAME,
                                        kStereoInputs,
                                        kStereoOutputs,
                                        "pg:StereoGroup",
                                        "Soft clipper with oversampling, stereo"};
// In lv2_descriptor's index order.
inline constexpr const Variant* kVariants[] = {&kMonoVariant, &kStereoVariant};

} // namespace ferrovane::lv2
