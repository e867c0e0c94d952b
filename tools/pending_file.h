#pragma once

#include <string>

namespace ferrovane::host
{

// A file that appears under its final name only when it is complete: it is
// written under a temporary name in the same folder (so the rename stays on
// one file system) and renamed by commit(). Until then the final name is
// untouched; without commit() the temporary file is removed again, also when
// the tool is interrupted by SIGINT or SIGTERM.
class PendingFile
{
public:
    explicit PendingFile(std::string finalPath);
    ~PendingFile();

    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    const std::string& path() const { return temporaryPath; }
    const std::string& target() const { return finalPath; }

    // Renames the temporary file to the final name; throws ToolError on failure.
    void commit();

private:
    std::string finalPath;
    std::string temporaryPath;
    bool committed{false};
};

} // namespace ferrovane::host
