#pragma once

#include <string>

namespace ferrovane::host
{

// The tool's own lines. The summary of what a command did goes to standard
// output, or to standard error while standard output carries audio; notes
// (how a value was read) and warnings (damaged input, clipping) go to
// standard error. --quiet silences all but warnings and errors.
void setQuiet(bool quiet);
bool isQuiet();
void sendSummaryToStandardError();

void summary(const char* format, ...) __attribute__((format(printf, 1, 2)));
void note(const std::string& text);
void warning(const std::string& text);

} // namespace ferrovane::host
