/*
 * Prints the tool's messages under two process-wide switches. Quiet mode silences summaries and
 * notes but not warnings. Summaries go to standard output until sendSummaryToStandardError
 * redirects them, for which there is no way back, so both switches should be set before anything
 * is printed.
 */
#include "command_line/tool_messages.h"

#include <cstdarg>
#include <cstdio>

namespace ferrovane::host
{
namespace
{

bool quietMode = false;
bool summaryOnStandardError = false;

} // namespace

void setQuiet(bool quiet)
{
    quietMode = quiet;
}

bool isQuiet()
{
    return quietMode;
}

void sendSummaryToStandardError()
{
    summaryOnStandardError = true;
}

// Takes a printf format whose arguments must match it, and adds no newline or prefix of its own.
void summary(const char* format, ...)
{
    if (quietMode)
        return;
    std::va_list arguments;
    va_start(arguments, format);
    std::vfprintf(summaryOnStandardError ? stderr : stdout, format, arguments);
    va_end(arguments);
}

void note(const std::string& text)
{
    // The text is passed as an argument and not as the format, so a '%' in a file name prints as
    // it is.
    if (!quietMode)
        std::fprintf(stderr, "ferrovane-host: note: %s\n", text.c_str());
}

void warning(const std::string& text)
{
    std::fprintf(stderr, "ferrovane-host: warning: %s\n", text.c_str());
}

} // namespace ferrovane::host
