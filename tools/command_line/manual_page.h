#pragma once

#include <string>

namespace ferrovane::host
{

// The tool's manual page in troff (man macros), made from the command table
// and the option table as the usage texts are.
std::string manualPage();

// Text as troff prints it: backslashes and dashes escaped (a dash stays a
// dash that can be copied into a shell), and a line that would start with a
// control character ('.' or ''') made plain text.
std::string troffText(const std::string& text);

} // namespace ferrovane::host
