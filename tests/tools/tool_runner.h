#pragma once

// Runs the command-line host as a separate process, the way a user does, in
// a temporary folder of its own that is removed afterwards.

#include <filesystem>
#include <string>
#include <vector>

namespace ferrovane::host::testing
{

struct ToolRun
{
    int exitStatus;
    std::string out;
    std::string err;
};

class ToolFolder
{
public:
    ToolFolder();
    ~ToolFolder();

    ToolFolder(const ToolFolder&) = delete;
    ToolFolder& operator=(const ToolFolder&) = delete;

    std::string path(const std::string& name) const { return (folder / name).string(); }
    // Names of every file in the folder, temporary ones included.
    std::vector<std::string> files() const;

    // Runs ferrovane-host with these arguments; the bundle's path is
    // bundle(), the tool's standard output and error are captured.
    ToolRun run(const std::vector<std::string>& arguments) const;

private:
    std::filesystem::path folder;
};

// The plug-in bundle built beside the tool.
std::string bundle();

} // namespace ferrovane::host::testing
