// The editor's control tags, four-character codes read from the most
// significant byte down, and the parameter that each control edits.
#pragma once

#include "parameter_ids.h"
#include "pluginterfaces/vst/vsttypes.h"

namespace ferrovane
{

constexpr long fourCharCode(const char (&code)[5])
{
    return static_cast<long>(static_cast<unsigned long>(static_cast<unsigned char>(code[0])) << 24 |
                             static_cast<unsigned long>(static_cast<unsigned char>(code[1])) << 16 |
                             static_cast<unsigned long>(static_cast<unsigned char>(code[2])) << 8 |
                             static_cast<unsigned long>(static_cast<unsigned char>(code[3])));
}

} // namespace ferrovane

namespace Steinberg::Vst
{

inline constexpr long kDriveTag = ferrovane::fourCharCode("Driv");
inline constexpr long kHQTag = ferrovane::fourCharCode("HQBT");
inline constexpr long kBWTag = ferrovane::fourCharCode("BWBT");

} // namespace Steinberg::Vst

namespace ferrovane
{

// The editor's controls, in the order in which a point is tested against them.
enum class EditorControl
{
    kDriveKnob,
    kHQSwitch,
    kBWSwitch,
};
inline constexpr int kEditorControlCount = 3;

// Which control edits which parameter, under which tag.
struct ControlBinding
{
    EditorControl control;
    long tag;
    Steinberg::Vst::ParamID id;
};

inline constexpr ControlBinding kControlBindings[kEditorControlCount] = {
    {EditorControl::kDriveKnob, Steinberg::Vst::kDriveTag, Steinberg::Vst::kDriveId},
    {EditorControl::kHQSwitch, Steinberg::Vst::kHQTag, Steinberg::Vst::kHQId},
    {EditorControl::kBWSwitch, Steinberg::Vst::kBWTag, Steinberg::Vst::kBWId},
};

// The binding of the control with `tag`; null for a tag not in the table.
constexpr const ControlBinding* bindingForTag(long tag)
{
    for (const ControlBinding& binding : kControlBindings)
    {
        if (binding.tag == tag)
            return &binding;
    }
    return nullptr;
}

// The binding of the control that edits `id`; null for a parameter without one.
constexpr const ControlBinding* bindingForParameter(Steinberg::Vst::ParamID id)
{
    for (const ControlBinding& binding : kControlBindings)
    {
        if (binding.id == id)
            return &binding;
    }
    return nullptr;
}

} // namespace ferrovane
