#pragma once

#include <string>
#include <vector>

namespace ferrovane::host
{

// An environment variable that the tool reads, for the commands' --help and
// the manual page's ENVIRONMENT.
struct EnvironmentVariable
{
    std::string name;
    std::string command; // the command that reads it
    std::string help;
};

const std::vector<EnvironmentVariable>& environmentTable();

} // namespace ferrovane::host
