#pragma once

#include "command_line/command_entry.h"
#include "command_line/option_table.h"

#include <cstddef>
#include <string>
#include <vector>

namespace ferrovane::host
{

// Everything the tool says about how to use it, made from the command table
// it is given and the option table, so that the usage, each command's --help, the manual
// page and the tables of docs/ferrovane-host.md cannot drift apart.
std::string toolUsage(const std::vector<CommandEntry>& commands);
std::string commandUsage(const CommandEntry& entry);
std::string versionText();

// The parts that the usage texts and the manual page share: what the tool
// does, in one line; how NAME=VALUE settings are read; which file types OUT
// may have; the commands that take an option ("render, bench").
std::string toolSummary();
std::string settingsHelp();
std::string fileTypeHelp();
std::string commandsTaking(const std::vector<CommandEntry>& commands, const Option& option);
// A shell command on lines of at most `width` columns, the first starting
// with `indent`, each but the last ending in a backslash, so that it can be
// copied as it stands.
std::string shellLines(const std::string& command, const std::string& indent, std::size_t width);

// The tables of commands and options of docs/ferrovane-host.md, in Markdown.
std::string markdownCommandTable(const std::vector<CommandEntry>& commands);
std::string markdownOptionTable(const std::vector<CommandEntry>& commands);
// The host's manual's examples (a shell block), environment variables (a
// table) and rules for output files (a list), in Markdown.
std::string markdownExamples();
std::string markdownEnvironmentTable();
std::string markdownFileSafetyRules();

} // namespace ferrovane::host
