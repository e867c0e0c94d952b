/*
 * Builds the whole troff page as one string, section by section, from the command, option,
 * environment and example tables and the shared help texts. Text from those sources goes through
 * troffText, mostly by way of paragraph, while the macros around it are written raw. Requests
 * count only at the start of a line, so each piece has to end with a newline before the next one
 * begins.
 */
#include "command_line/manual_page.h"

#include "command_line/environment_table.h"
#include "command_line/example_table.h"
#include "command_line/file_safety.h"
#include "common/tool_error.h"
#include "command_line/usage_text.h"

namespace ferrovane::host
{
namespace
{

// An example's lines, indented twice by man, fit 80 columns.
constexpr std::size_t kExampleWidth = 66;

// One paragraph of the usage texts, whose lines troff fills itself.
std::string paragraph(std::string text)
{
    // Newlines become spaces before the escaping, so only the paragraph's first character can
    // still stand at the start of a line.
    for (char& c : text)
        if (c == '\n')
            c = ' ';
    return troffText(text) + "\n";
}

std::string optionList(const std::vector<std::string>& options)
{
    std::string text;
    for (const std::string& name : options)
        text += (text.empty() ? "" : ", ") + name;
    return text;
}

} // namespace

std::string troffText(const std::string& text)
{
    std::string out;
    bool lineStart = true;
    for (const char c : text)
    {
        // "\&" prints nothing but keeps the '.' from being read as a request: ".5-1" becomes
        // "\&.5\-1". The start of the text counts as a line start, also where the caller puts it
        // behind a macro.
        if (lineStart && (c == '.' || c == '\''))
            out += "\\&";
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
        lineStart = c == '\n';
    }
    return out;
}

namespace
{

std::string commandSection(const std::vector<CommandEntry>& commands)
{
    std::string text = ".SH COMMANDS\n";
    for (const CommandEntry& entry : commands)
    {
        // .TP takes the next line as the tag and indents what follows; .IP without a tag starts a
        // further paragraph at that same indent.
        text += ".TP\n.B " + troffText(entry.name + " " + entry.arguments) + "\n" +
                paragraph(entry.summary);
        if (!entry.details.empty())
            text += ".IP\n" + paragraph(entry.details);
        if (!entry.options.empty())
            text += ".IP\n" + paragraph("Options: " + optionList(entry.options) + ".");
    }
    return text;
}

std::string optionSection(const std::vector<CommandEntry>& commands)
{
    std::string text = ".SH OPTIONS\n";
    for (const Option& option : optionTable())
    {
        text += ".TP\n";
        // .BI sets its arguments in bold and italic by turns and joins them without a space, so
        // the quoted name carries one: "--block " and then N. The value name is not quoted and
        // must stay one word, or its parts would alternate too.
        text += option.valueName.empty() ? ".B " + troffText(option.name) + "\n"
                                         : ".BI \"" + troffText(option.name) + " \" " +
                                               troffText(option.valueName) + "\n";
        text += paragraph(option.help) + ".br\n" +
                paragraph("For " + commandsTaking(commands, option) + ".");
    }
    return text;
}

} // namespace

std::string manualPage(const std::vector<CommandEntry>& commands)
{
    std::string version = versionText();
    // The text must end in a newline, since this drops the last character whatever it is; a
    // newline left in would break the .TH line.
    version.pop_back(); // its newline
    std::string page =
        ".TH FERROVANE\\-HOST 1 \"\" \"" + troffText(version) + "\" \"User Commands\"\n";
    // Lines as the words fall, no word broken: options and names stay whole.
    page += ".nh\n.ad l\n";
    page += ".SH NAME\nferrovane\\-host \\- " + troffText(toolSummary()) + "\n";

    page += ".SH SYNOPSIS\n";
    // The name is bold and the arguments plain on the next line; .br keeps the commands from being
    // filled into one paragraph.
    for (const CommandEntry& entry : commands)
        page += ".B ferrovane\\-host " + troffText(entry.name) + "\n" + troffText(entry.arguments) +
                (entry.options.empty() ? "" : " [options]") + "\n.br\n";
    page += ".B ferrovane\\-host help\n[COMMAND]\n.br\n.B ferrovane\\-host \\-\\-version\n";

    page += ".SH DESCRIPTION\n" + paragraph(toolSummary() + ".");

    page += commandSection(commands) + optionSection(commands);

    page += ".SH SETTINGS\n" + paragraph(settingsHelp());
    page += ".SH FILE TYPES\n" + paragraph(fileTypeHelp());
    page += ".SH OUTPUT FILES\n";
    for (const std::string& rule : fileSafetyRules())
        page += ".IP \\(bu 2\n" + paragraph(rule);
    page += ".SH EXIT STATUS\n" +
            paragraph("0 when the command did its work; " + std::to_string(kFailureExitStatus) +
                      " when a file or the plug-in cannot be used; " +
                      std::to_string(kUsageExitStatus) +
                      " for a mistake on the command line. Each failure is told in one message "
                      "on standard error.");

    page += ".SH ENVIRONMENT\n";
    for (const EnvironmentVariable& variable : environmentTable())
        page += ".TP\n.B " + troffText(variable.name) + "\n" +
                paragraph("For " + variable.command + ", " + variable.help + ".");

    page += ".SH EXAMPLES\n";
    // .EX turns filling off, so the line breaks from shellLines stand as they are. That is why the
    // text goes to troffText directly: paragraph would join the lines. It has to end with a
    // newline for .EE to start its own line.
    for (const Example& example : exampleTable())
        page += ".PP\n" + paragraph(example.purpose) + ".PP\n.RS\n.EX\n" +
                troffText(shellLines(example.line, "", kExampleWidth)) + ".EE\n.RE\n";
    return page;
}

} // namespace ferrovane::host
