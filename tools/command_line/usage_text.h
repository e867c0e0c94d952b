#pragma once

#include "commands/command_table.h"

#include <string>

namespace ferrovane::host
{

// Everything the tool says about how to use it, made from the command table
// and the option table, so that the usage, each command's --help and the
// README's tables cannot drift apart.
std::string toolUsage();
std::string commandUsage(const CommandEntry& entry);
std::string versionText();

// The README's tables of commands and options, in Markdown.
std::string markdownCommandTable();
std::string markdownOptionTable();

} // namespace ferrovane::host
