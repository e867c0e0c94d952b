#pragma once

#include "command_line/command_line.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace ferrovane::host
{

// One command of the tool. A new command is a file with its run function
// (declared in commands.h) and one entry in commandTable().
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

const std::vector<CommandEntry>& commandTable();
// Null when there is no such command.
const CommandEntry* findCommand(std::string_view name);

} // namespace ferrovane::host
