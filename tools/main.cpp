#include "command_line.h"
#include "commands.h"
#include "tool_error.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    using namespace ferrovane::host;
    if (argc < 2)
    {
        std::fputs(usageText(), stderr);
        return 2;
    }
    try
    {
        const CommandLine line = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
        switch (line.command)
        {
        case Command::help:
            std::fputs(usageText(), stdout);
            break;
        case Command::info:
            runInfo(line);
            break;
        case Command::render:
            runRender(line);
            break;
        case Command::savePreset:
            runSavePreset(line);
            break;
        case Command::analyze:
            runAnalyze(line);
            break;
        case Command::bench:
            runBench(line);
            break;
        }
        return 0;
    }
    catch (const UsageError& error)
    {
        std::fprintf(stderr, "ferrovane-host: %s (\"ferrovane-host help\" shows how to use it)\n",
                     error.what());
        return 2;
    }
    catch (const std::exception& error)
    {
        std::fprintf(stderr, "ferrovane-host: %s\n", error.what());
        return 1;
    }
}
