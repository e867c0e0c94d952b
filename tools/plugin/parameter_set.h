#pragma once

#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <optional>
#include <string>
#include <vector>

namespace ferrovane::host
{

struct ParameterEntry
{
    Steinberg::int32 index;
    Steinberg::Vst::ParameterInfo info;
    std::string title;
    std::string units;
};

// The parameters an edit controller publishes, found by title or by ID, and
// values read from the command line through the plug-in's own text parsing.
class ParameterSet
{
public:
    // A null controller publishes no parameters.
    explicit ParameterSet(Steinberg::Vst::IEditController* controller);

    const std::vector<ParameterEntry>& entries() const { return list; }

    // By exact title, then by title without regard to case, then by numeric
    // ID. Null if none matches.
    const ParameterEntry* find(const std::string& nameOrId) const;
    // As find, but throws UsageError naming the parameters there are.
    const ParameterEntry& get(const std::string& nameOrId) const;

    // VALUE of NAME=VALUE: '@' and a number from 0 to 1 is the normalized
    // value; other texts go to the controller's getParamValueByString first.
    // A text the plug-in does not read is tried against the texts the plug-in
    // shows for the parameter's steps (any case) and, for a switch, 1/0,
    // true/false and on/off. A value outside 0..1 is clamped, and a stepped
    // parameter gets the step the plug-in shows for the value. When the
    // value shows differently from how it was written ("abc5" read as 5.00),
    // a note says so. Throws UsageError saying what the parameter takes.
    Steinberg::Vst::ParamValue readValue(const ParameterEntry& parameter,
                                         const std::string& text) const;

    // The plug-in's text of a value, with its units.
    std::string valueText(const ParameterEntry& parameter, Steinberg::Vst::ParamValue value) const;
    std::string currentValueText(const ParameterEntry& parameter) const;
    // "Drive 6.00 dB, HQ on, ...": every parameter's current text.
    std::string currentTexts() const;

private:
    std::optional<Steinberg::Vst::ParamValue> stepByText(const ParameterEntry& parameter,
                                                         const std::string& text) const;
    Steinberg::Vst::ParamValue snapToStep(const ParameterEntry& parameter,
                                          Steinberg::Vst::ParamValue value) const;
    std::string plainText(const ParameterEntry& parameter, Steinberg::Vst::ParamValue value) const;

    Steinberg::Vst::IEditController* controller;
    std::vector<ParameterEntry> list;
};

} // namespace ferrovane::host
