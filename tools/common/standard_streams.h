#pragma once

#include <cstdio>
#include <string>

namespace ferrovane::host
{

// The tool's standard streams. A descriptor 0, 1 or 2 that the tool was
// started without is held by one that cannot be read or written, so that
// no file the tool opens takes its number and receives the tool's lines.
void holdStandardDescriptors();

// Writes and flushes the tool's own text. A reader that has gone away loses
// it (the tool does not end on that SIGPIPE: see
// removePendingFilesOnSignals); any other failure on standard output is
// remembered for finishStandardOutput().
void writeText(std::FILE* stream, const std::string& text);

// Flushes standard output. Returns the error (an errno value) of the first
// write to it that failed for another reason than a reader that has gone
// away, EIO when the reason is lost, or 0 when all of it was written.
int finishStandardOutput();

} // namespace ferrovane::host
