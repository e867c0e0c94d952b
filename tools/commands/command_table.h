#pragma once

#include "command_line/command_entry.h"

#include <vector>

namespace ferrovane::host
{

// The tool's commands. A new command is a file with its run function
// (declared in commands.h) and one entry here.
const std::vector<CommandEntry>& commandTable();

} // namespace ferrovane::host
