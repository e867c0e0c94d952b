#pragma once

#include <string>
#include <vector>

namespace ferrovane::host
{

struct CommandEntry;

// The tool's manual page in troff (man macros), made from the command table
// it is given and the option table as the usage texts are.
std::string manualPage(const std::vector<CommandEntry>& commands);

// Text as troff prints it: backslashes and dashes escaped (a dash stays a
// dash that can be copied into a shell), and a line that would start with a
// control character ('.' or ''') made plain text.
std::string troffText(const std::string& text);

} // namespace ferrovane::host
