#pragma once

#include <string>

namespace ferrovane::host
{

// A file that appears under its final name only when it is complete. The
// constructor creates it at once under a temporary name in the final file's
// folder (so that every reason it cannot be written shows before any work is
// done, and the rename stays on one file system), shortened to fit the file
// system's longest name; commit() renames it into place. The folder must
// take a new file: a writable file in a folder that does not is refused,
// since writing it in place could leave it half written. Until then the final name is untouched; without commit() the
// temporary file is removed again, also when the tool ends on a signal
// (see removePendingFilesOnSignals).
//
// A final name that is a symbolic link is written through: the link stays
// and its target is replaced. A final file with other hard links is
// replaced under this name only (a rename cannot keep them, and writing into
// the file in place could leave it half written). A file that is replaced keeps its permissions
// (and, where the user may set them, owner and group); one that the user may
// not write is refused.
// Makes every signal whose default action ends the process remove the
// pending files first (each signal that is still at its default action).
// SIGPIPE and SIGXFSZ that the kernel sends for a write of this process do
// not end it: the write fails with EPIPE or EFBIG, and the tool reports that
// where it wrote. The first PendingFile calls it; main calls it at the start,
// so that the same holds for every write.
void removePendingFilesOnSignals();

class PendingFile
{
public:
    // Throws ToolError naming finalPath and why it cannot be written.
    explicit PendingFile(std::string finalPath);
    ~PendingFile();

    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    // The temporary file, open for writing as descriptor().
    const std::string& path() const { return temporaryPath; }
    int descriptor() const { return fd; }
    const std::string& target() const { return finalPath; }

    // Renames the temporary file to the final name; throws ToolError on failure.
    void commit();

private:
    std::string finalPath;
    std::string writtenPath; // finalPath with symbolic links followed
    std::string temporaryPath;
    int fd{-1};
    bool committed{false};
};

} // namespace ferrovane::host
