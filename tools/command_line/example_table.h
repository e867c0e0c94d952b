#pragma once

#include <string>
#include <vector>

namespace ferrovane::host
{

// A command line that shows a use of the tool, for the command's --help and
// the manual page's EXAMPLES.
struct Example
{
    std::string command; // the tool's command it shows
    std::string purpose; // what it does, one sentence
    std::string line;    // as typed into a shell
};

const std::vector<Example>& exampleTable();

} // namespace ferrovane::host
