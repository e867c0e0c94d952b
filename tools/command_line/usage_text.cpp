/*
 * Builds the tool's help, version and Markdown reference texts as strings; nothing is printed
 * here. The builders walk tables of commands, options, file types, environment variables, examples
 * and safety rules, and append a line or block per row. Console prose goes through wrapped() and
 * example commands through shellLines(), while the Markdown builders leave text unbroken and use
 * cell() where a '|' could end a table cell. The command table comes in as an argument; the other
 * tables are fetched by function.
 */
#include "command_line/usage_text.h"

#include "audio/file_formats.h"
#include "command_line/environment_table.h"
#include "command_line/example_table.h"
#include "command_line/file_safety.h"

#include <algorithm>

namespace ferrovane::host
{
namespace
{

constexpr std::size_t kTextWidth = 80;

// Words of `text` on lines of at most kTextWidth columns, each starting with `indent`.
std::string wrapped(const std::string& text, const std::string& indent)
{
    // Lines are filled greedily. `line` always holds the indent plus the words taken so far, so a
    // length above the indent's means that it has a word. Empty text still gives one line, the
    // bare indent, so callers test optional text before they call.
    std::string out;
    std::string line = indent;
    std::size_t start = 0;
    while (start < text.size())
    {
        const auto space = std::min(text.find(' ', start), text.size());
        const std::string word = text.substr(start, space - start);
        // The 1 is the space before the word: a line of 70 columns takes a word of 9 (70 + 1 + 9 =
        // 80) but not one of 10. The first test keeps a word wider than the whole line from
        // leaving an empty line before it; such a word overruns the width unbroken.
        if (line.size() > indent.size() && line.size() + 1 + word.size() > kTextWidth)
        {
            out += line + "\n";
            line = indent;
        }
        line += (line.size() > indent.size() ? " " : "") + word;
        start = space + 1;
    }
    return out + line + "\n";
}

std::string optionSynopsis(const Option& option)
{
    return option.valueName.empty() ? option.name : option.name + " " + option.valueName;
}

bool writesFiles(const CommandEntry& entry)
{
    // A case-sensitive search in the argument synopsis: "BUNDLE OUT.png" matches and "BUNDLE" does
    // not. A command that writes a file must therefore spell OUT there, or its help loses the
    // output rules.
    return entry.arguments.find("OUT") != std::string::npos;
}

bool takesFileTypes(const CommandEntry& entry)
{
    return std::find(entry.options.begin(), entry.options.end(), "--type") != entry.options.end();
}

} // namespace

std::string toolSummary()
{
    return "Loads a VST 3 bundle the way a DAW does and runs one command on it";
}

std::string settingsHelp()
{
    return "NAME is a parameter's title or ID; VALUE is a text the plug-in reads (Drive=+6, "
           "HQ=on), one of the texts the plug-in shows for a switch's states (Bypass=On), 1/0, "
           "true/false or on/off for a switch, or '@' and a normalized value from 0 to 1 "
           "(Drive=@0.75). A file name that contains '=' goes after --, which ends the options "
           "and settings.";
}

std::string fileTypeHelp()
{
    std::string text = "OUT's extension picks the file type:";
    for (const FileType& type : fileTypes())
    {
        std::string extensions;
        for (const std::string& extension : type.extensions)
            extensions += (extensions.empty() ? "." : "/.") + extension;
        // The last entry is recognised by its address, which works because the loop binds
        // references to the elements themselves; a copy in the loop would end every entry with a
        // comma. Extensions "a" and "b" of one type come out as ".a/.b".
        text += " " + extensions + " " + describe(type, std::nullopt) +
                (&type == &fileTypes().back() ? "." : ",");
    }
    return text + " Integer samples beyond full scale are clipped, and counted.";
}

std::string commandsTaking(const std::vector<CommandEntry>& commands, const Option& option)
{
    // Names follow the order of `commands`, and an option that no command lists gives an empty
    // string.
    std::string names;
    for (const CommandEntry& entry : commands)
        if (std::find(entry.options.begin(), entry.options.end(), option.name) !=
            entry.options.end())
            names += (names.empty() ? "" : ", ") + entry.name;
    return names;
}

std::string shellLines(const std::string& command, const std::string& indent, std::size_t width)
{
    const std::string continued = indent + "    ";
    std::string out;
    std::string line = indent;
    std::size_t start = 0;
    while (start < command.size())
    {
        const auto space = std::min(command.find(' ', start), command.size());
        const std::string word = command.substr(start, space - start);
        // The 2 keeps room for the " \" that a later break would add, so a line of 70 columns
        // takes a word of 7 at width 80 but not one of 8. It is kept on the last line too, as the
        // loop does not look ahead.
        if (line.size() > continued.size() && line.size() + 1 + word.size() + 2 > width)
        {
            out += line + " \\\n";
            line = continued;
        }
        // No space goes before a line's first word. A continuation line is already longer than
        // `indent`, so it needs its own comparison to be seen as empty.
        line += (line.size() > indent.size() && line != continued ? " " : "") + word;
        start = space + 1;
    }
    return out + line + "\n";
}

std::string toolUsage(const std::vector<CommandEntry>& commands)
{
    std::string text =
        "usage: ferrovane-host COMMAND BUNDLE ... [options]\n\n" + toolSummary() + ":\n\n";
    for (const CommandEntry& entry : commands)
        text += "  " + entry.name + " " + entry.arguments + "\n" + wrapped(entry.summary, "      ");
    text += "\n" + wrapped("\"ferrovane-host help COMMAND\" or \"ferrovane-host COMMAND --help\" "
                           "shows a command's options; \"ferrovane-host --version\" (or -V) "
                           "shows the version.",
                           "");
    return text;
}

std::string commandUsage(const CommandEntry& entry)
{
    std::string text = "usage: ferrovane-host " + entry.name + " " + entry.arguments +
                       (entry.options.empty() ? "" : " [options]") + "\n\n" +
                       wrapped(entry.summary, "");
    if (!entry.details.empty())
        text += "\n" + wrapped(entry.details, "");
    if (!entry.options.empty())
    {
        text += "\noptions:\n";
        for (const std::string& name : entry.options)
        {
            // The result is dereferenced unchecked: each name in a command's option list must also
            // be in the option table.
            const Option& option = *findOption(name);
            text += "  " + optionSynopsis(option) + "\n" + wrapped(option.help, "      ");
        }
    }
    if (entry.takesSettings)
        text += "\n" + wrapped(settingsHelp(), "");
    if (takesFileTypes(entry))
        text += "\n" + wrapped(fileTypeHelp(), "");
    if (writesFiles(entry))
    {
        text += "\noutput files:\n";
        for (const std::string& rule : fileSafetyRules())
            text += wrapped(rule, "  ");
    }
    // Collected before its heading is written, so that a command with no matching rows gets no
    // empty section; the examples below work the same way.
    std::string environment;
    for (const EnvironmentVariable& variable : environmentTable())
        if (variable.command == entry.name)
            environment += "  " + variable.name + "\n" + wrapped(variable.help, "      ");
    if (!environment.empty())
        text += "\nenvironment:\n" + environment;
    std::string examples;
    for (const Example& example : exampleTable())
        if (example.command == entry.name)
            examples +=
                wrapped(example.purpose, "  ") + shellLines(example.line, "    ", kTextWidth);
    if (!examples.empty())
        text += "\nexamples:\n" + examples;
    return text;
}

std::string versionText()
{
    return std::string("ferrovane-host ") + FERROVANE_VERSION + "\n";
}

namespace
{

// A table cell's text: a '|' would end the cell, also inside a code span.
std::string cell(const std::string& text)
{
    // "a|b" becomes "a\|b"; other characters pass through.
    std::string out;
    for (const char c : text)
        out += c == '|' ? "\\|" : std::string(1, c);
    return out;
}

} // namespace

std::string markdownCommandTable(const std::vector<CommandEntry>& commands)
{
    std::string text = "| command | does |\n|---|---|\n";
    for (const CommandEntry& entry : commands)
        text += "| `" + cell(entry.name + " " + entry.arguments) + "` | " + cell(entry.summary) +
                " |\n";
    return text;
}

std::string markdownOptionTable(const std::vector<CommandEntry>& commands)
{
    std::string text = "| option | commands | does |\n|---|---|---|\n";
    for (const Option& option : optionTable())
        text += "| `" + cell(optionSynopsis(option)) + "` | " + commandsTaking(commands, option) +
                " | " + cell(option.help) + " |\n";
    return text;
}

std::string markdownExamples()
{
    // Each purpose becomes a shell comment above its command. Commands stay on one line here,
    // unlike in commandUsage(), since a code block needs no fixed width.
    std::string text = "```\n";
    for (const Example& example : exampleTable())
        text += "# " + example.purpose + "\n" + example.line + "\n";
    return text + "```\n";
}

std::string markdownEnvironmentTable()
{
    std::string text = "| variable | command | what it is |\n|---|---|---|\n";
    for (const EnvironmentVariable& variable : environmentTable())
        text += "| `" + variable.name + "` | " + variable.command + " | " + cell(variable.help) +
                " |\n";
    return text;
}

std::string markdownFileSafetyRules()
{
    std::string text;
    for (const std::string& rule : fileSafetyRules())
        text += "- " + rule + "\n";
    return text;
}

} // namespace ferrovane::host
