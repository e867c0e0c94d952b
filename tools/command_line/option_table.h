#pragma once

#include "command_line/command_line.h"

#include <string>
#include <string_view>
#include <vector>

namespace ferrovane::host
{

// One command-line option: the parser applies it, the usage text, the manual
// page and the host manual's option table describe it, all from this one entry.
struct Option
{
    std::string name;      // "--block"
    std::string valueName; // "N", or empty for an option without a value
    std::string help;
    // Takes the value into the command line; throws UsageError for a bad value.
    void (*apply)(CommandLine& line, const std::string& value);
    // May be given more than once, each time adding to a list; any other
    // option given twice is refused.
    bool adds{false};
};

const std::vector<Option>& optionTable();
// Null when there is no such option.
const Option* findOption(std::string_view name);

} // namespace ferrovane::host
