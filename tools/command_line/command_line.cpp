/*
 * Turns the argument list, whose first word is the command, into a CommandLine that asks for a
 * run, for help or for the version. parseCommandLine settles version and help requests first and
 * looks the command up in the given table. takeArguments then sorts the remaining words into
 * options, settings and positional arguments, and takeOption applies an option through its table
 * entry. The positional count is checked last, once the words are sorted. A mistake throws
 * UsageError, so a half-filled CommandLine is never returned.
 */
#include "command_line/command_line.h"

#include "command_line/command_entry.h"
#include "command_line/option_table.h"
#include "common/tool_error.h"

#include <algorithm>

namespace ferrovane::host
{
namespace
{

bool isHelp(const std::string& argument)
{
    return argument == "--help" || argument == "-h";
}

std::string commandNames(const std::vector<CommandEntry>& commands)
{
    std::string names;
    for (const CommandEntry& entry : commands)
        names += (names.empty() ? "" : ", ") + entry.name;
    return names;
}

// `i` is a reference because an option may use up the next argument as its value, and the caller's
// loop must go on behind it: "--block 64" moves it by one here, "--block=64" leaves it.
void takeOption(CommandLine& line, const CommandEntry& entry,
                const std::vector<std::string>& arguments, std::size_t& i,
                std::vector<std::string>& given)
{
    const std::string& argument = arguments[i];
    std::string name = argument;
    std::optional<std::string> value;
    // The first '=' splits, so "--ramp=Drive=-18..18" gives the name "--ramp" and the value
    // "Drive=-18..18".
    if (const auto equals = argument.find('='); equals != std::string::npos)
    {
        name = argument.substr(0, equals);
        value = argument.substr(equals + 1);
    }
    const Option* option = findOption(name);
    if (!option)
        throw UsageError("unknown option " + name);
    if (std::find(entry.options.begin(), entry.options.end(), name) == entry.options.end())
        throw UsageError(entry.name + " does not take the option " + name);
    if (!option->adds && std::find(given.begin(), given.end(), name) != given.end())
        throw UsageError(name + " is given more than once");
    given.push_back(name);
    if (option->valueName.empty())
    {
        // "--quiet=" is refused too: its value is empty but set.
        if (value)
            throw UsageError(name + " takes no value");
    }
    else if (!value)
    {
        if (i + 1 >= arguments.size())
            throw UsageError(name + " needs a value: " + name + " " + option->valueName);
        // The next argument is taken whatever it looks like: "--tail -1" hands "-1" to setTail,
        // whose range check refuses it.
        value = arguments[++i];
    }
    option->apply(line, value.value_or(""));
}

// "help [COMMAND]": the tool's usage or a command's.
CommandLine helpRequest(const std::vector<std::string>& arguments,
                        const std::vector<CommandEntry>& commands)
{
    CommandLine line;
    line.request = Request::help;
    // The first word may also be --help or -h, so "--help render" means the same as "help render".
    if (arguments.size() > 2)
        throw UsageError("help takes at most one command name");
    if (arguments.size() == 2)
    {
        if (!findCommand(commands, arguments[1]))
            throw UsageError("unknown command \"" + arguments[1] + "\"; the commands are " +
                             commandNames(commands));
        line.command = arguments[1];
    }
    return line;
}

// The options, settings and positional arguments after the command's name.
void takeArguments(CommandLine& line, const CommandEntry& entry,
                   const std::vector<std::string>& arguments)
{
    // The order of the tests below matters. After "--" each word is positional, even one with a
    // dash or '='. A lone "-" is too short for an option and stays positional. "Drive=+9" is a
    // setting only where the command takes settings; elsewhere it counts as a positional argument.
    bool optionsEnded = false;
    std::vector<std::string> optionsGiven;
    for (std::size_t i = 1; i < arguments.size(); ++i)
    {
        const std::string& argument = arguments[i];
        if (optionsEnded)
            line.positional.push_back(argument);
        else if (argument == "--")
            optionsEnded = true;
        else if (argument.size() > 1 && argument.front() == '-')
            takeOption(line, entry, arguments, i, optionsGiven);
        else if (entry.takesSettings && argument.find('=') != std::string::npos)
        {
            // Only the first '=' separates, so a value may hold more of them, and "HQ=" gives an
            // empty value.
            const auto equals = argument.find('=');
            if (equals == 0)
                throw UsageError("parameter setting \"" + argument +
                                 "\" has no name; a file name that starts with '=' goes after --");
            line.settings.push_back({argument.substr(0, equals), argument.substr(equals + 1)});
        }
        else
            line.positional.push_back(argument);
    }
}

void checkPositionalCount(const CommandLine& line, const CommandEntry& entry)
{
    if (line.positional.size() >= entry.minPositional &&
        line.positional.size() <= entry.maxPositional)
        return;
    std::string given;
    for (const std::string& argument : line.positional)
        given += (given.empty() ? "\"" : ", \"") + argument + "\"";
    throw UsageError(entry.name + " takes " + entry.arguments + "; got " +
                     std::to_string(line.positional.size()) + " file argument" +
                     (line.positional.size() == 1 ? "" : "s") +
                     (given.empty() ? "" : " (" + given + ")"));
}

} // namespace

CommandLine parseCommandLine(const std::vector<std::string>& arguments,
                             const std::vector<CommandEntry>& commands)
{
    CommandLine line;
    if (arguments.empty())
        throw UsageError("no command given");
    const std::string& first = arguments.front();
    if (first == "--version" || first == "-V" || first == "version")
    {
        if (arguments.size() > 1)
            throw UsageError(first + " takes no arguments");
        line.request = Request::version;
        return line;
    }
    if (first == "help" || isHelp(first))
        return helpRequest(arguments, commands);
    const CommandEntry* entry = findCommand(commands, first);
    if (!entry)
        throw UsageError("unknown command \"" + first + "\"; the commands are " +
                         commandNames(commands));
    line.command = entry->name;

    // Help is looked for before the options are checked, so an unknown option beside --help still
    // shows the usage. Words after "--" do not count. The first argument has already matched a
    // command, which keeps "--" at index 1 or later and the searched range valid.
    const auto optionsEnd = std::find(arguments.begin(), arguments.end(), "--");
    if (std::any_of(arguments.begin() + 1, optionsEnd, isHelp))
    {
        line.request = Request::help;
        return line;
    }
    line.request = Request::run;
    takeArguments(line, *entry, arguments);
    checkPositionalCount(line, *entry);
    return line;
}

} // namespace ferrovane::host
