#include "command_line/command_line.h"
#include "command_line/tool_error.h"
#include "command_line/tool_messages.h"
#include "command_line/usage_text.h"
#include "commands/command_table.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    using namespace ferrovane::host;
    if (argc < 2)
    {
        std::fputs(toolUsage().c_str(), stderr);
        return kUsageExitStatus;
    }
    // The command named, for the hint after a usage error.
    std::string command = findCommand(argv[1]) ? argv[1] : "";
    try
    {
        const CommandLine line = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
        command = line.command;
        switch (line.request)
        {
        case Request::help:
            std::fputs(command.empty() ? toolUsage().c_str()
                                       : commandUsage(*findCommand(command)).c_str(),
                       stdout);
            break;
        case Request::version:
            std::fputs(versionText().c_str(), stdout);
            break;
        case Request::run:
            setQuiet(line.quiet);
            findCommand(command)->run(line);
            break;
        }
        return 0;
    }
    catch (const UsageError& error)
    {
        const std::string help =
            command.empty() ? "ferrovane-host help" : "ferrovane-host " + command + " --help";
        std::fprintf(stderr, "ferrovane-host: %s (\"%s\" shows how to use it)\n", error.what(),
                     help.c_str());
        return kUsageExitStatus;
    }
    catch (const std::exception& error)
    {
        std::fprintf(stderr, "ferrovane-host: %s\n", error.what());
        return kFailureExitStatus;
    }
}
