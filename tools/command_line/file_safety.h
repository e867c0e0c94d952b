#pragma once

#include <string>
#include <vector>

namespace ferrovane::host
{

// The rules that every command writing a file keeps, one sentence each, for
// the commands' --help and the manual page.
const std::vector<std::string>& fileSafetyRules();

} // namespace ferrovane::host
