#pragma once

#include "command_line/command_line.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace ferrovane::host
{

// One command of the tool, as the parser, the usage and the manual page read
// it; the commands' own table (commands/command_table.h) is handed to them.
struct CommandEntry
{
    std::string name;
    std::string arguments;     // after the name, for the usage: "BUNDLE OUT.png"
    std::string summary;       // one line, for the overview and the manuals
    std::string details;       // more for the command's own --help, wrapped there; may be empty
    std::size_t minPositional; // positional arguments, BUNDLE included
    std::size_t maxPositional;
    bool takesSettings; // NAME=VALUE arguments
    std::vector<std::string> options;
    void (*run)(const CommandLine& line);
};

// Null when there is no such command.
const CommandEntry* findCommand(const std::vector<CommandEntry>& commands, std::string_view name);

} // namespace ferrovane::host
