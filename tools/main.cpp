#include "audio/pending_file.h"
#include "command_line/command_line.h"
#include "common/standard_streams.h"
#include "common/tool_error.h"
#include "common/tool_messages.h"
#include "command_line/usage_text.h"
#include "commands/command_table.h"

#include <cstdio>
#include <cstring>
#include <exception>

namespace
{

int failed(const std::string& message, int status)
{
    ferrovane::host::writeText(stderr, "ferrovane-host: " + message + "\n");
    return status;
}

// The command's work is done: what it printed must also have arrived.
int finished()
{
    if (const int error = ferrovane::host::finishStandardOutput())
        return failed(std::string("cannot write standard output: ") + std::strerror(error),
                      ferrovane::host::kFailureExitStatus);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    using namespace ferrovane::host;
    holdStandardDescriptors();
    removePendingFilesOnSignals();
    const std::vector<CommandEntry>& commands = commandTable();
    if (argc < 2)
    {
        writeText(stderr, toolUsage(commands));
        return kUsageExitStatus;
    }
    // The command named, for the hint after a usage error.
    std::string command = findCommand(commands, argv[1]) ? argv[1] : "";
    try
    {
        const CommandLine line =
            parseCommandLine(std::vector<std::string>(argv + 1, argv + argc), commands);
        command = line.command;
        switch (line.request)
        {
        case Request::help:
            writeText(stdout, command.empty() ? toolUsage(commands)
                                              : commandUsage(*findCommand(commands, command)));
            break;
        case Request::version:
            writeText(stdout, versionText());
            break;
        case Request::run:
            setQuiet(line.quiet);
            findCommand(commands, command)->run(line);
            break;
        }
        return finished();
    }
    catch (const UsageError& error)
    {
        const std::string help =
            command.empty() ? "ferrovane-host help" : "ferrovane-host " + command + " --help";
        return failed(std::string(error.what()) + " (\"" + help + "\" shows how to use it)",
                      kUsageExitStatus);
    }
    catch (const std::exception& error)
    {
        return failed(error.what(), kFailureExitStatus);
    }
}
