#pragma once

#include <stdexcept>
#include <string>

namespace ferrovane::host
{

// The tool's exit statuses besides 0.
constexpr int kFailureExitStatus = 1; // a file or the plug-in cannot be used
constexpr int kUsageExitStatus = 2;   // a mistake on the command line

// A failure that ends the command: main prints its text and exits non-zero.
class ToolError : public std::runtime_error
{
public:
    explicit ToolError(const std::string& message)
        : std::runtime_error(message)
    {
    }
};

// A command line the tool cannot make sense of: printed with the usage.
class UsageError : public ToolError
{
public:
    explicit UsageError(const std::string& message)
        : ToolError(message)
    {
    }
};

} // namespace ferrovane::host
