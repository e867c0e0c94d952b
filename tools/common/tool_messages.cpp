#include "common/tool_messages.h"

#include "common/standard_streams.h"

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

void summary(const char* format, ...)
{
    if (quietMode)
        return;
    std::va_list arguments;
    va_start(arguments, format);
    std::va_list again;
    va_copy(again, arguments);
    std::string text(static_cast<std::size_t>(std::vsnprintf(nullptr, 0, format, arguments)), '\0');
    va_end(arguments);
    std::vsnprintf(text.data(), text.size() + 1, format, again);
    va_end(again);
    writeText(summaryOnStandardError ? stderr : stdout, text);
}

void note(const std::string& text)
{
    if (!quietMode)
        writeText(stderr, "ferrovane-host: note: " + text + "\n");
}

void warning(const std::string& text)
{
    writeText(stderr, "ferrovane-host: warning: " + text + "\n");
}

} // namespace ferrovane::host
