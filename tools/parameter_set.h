#pragma once

#include "pluginterfaces/vst/ivsteditcontroller.h"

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
    // As find, but throws ToolError naming the parameters there are.
    const ParameterEntry& get(const std::string& nameOrId) const;

    // '@' and a number from 0 to 1 is taken as the normalized value; any
    // other text goes to the controller's getParamValueByString. Throws
    // ToolError when the plug-in rejects the text.
    Steinberg::Vst::ParamValue parseValue(const ParameterEntry& parameter,
                                          const std::string& text) const;

    // The plug-in's text of a value, with its units.
    std::string valueText(const ParameterEntry& parameter, Steinberg::Vst::ParamValue value) const;
    std::string currentValueText(const ParameterEntry& parameter) const;

private:
    Steinberg::Vst::IEditController* controller;
    std::vector<ParameterEntry> list;
};

} // namespace ferrovane::host
