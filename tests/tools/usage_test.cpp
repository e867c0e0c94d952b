// The host's manual (docs/ferrovane-host.md) has the tables of commands and
// options, the examples, the environment variables and the rules for output
// files that the tool's usage and its manual page are made from.

#include "command_line/command_line.h"
#include "command_line/example_table.h"
#include "command_line/manual_page.h"
#include "common/tool_error.h"
#include "command_line/usage_text.h"
#include "commands/command_table.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace ferrovane::host
{
namespace
{

// The lines between "<!-- NAME -->" and the next empty line.
std::string manualPart(const std::string& name)
{
    std::ifstream in(FERROVANE_TEST_HOST_MANUAL);
    std::stringstream text;
    text << in.rdbuf();
    const std::string manual = text.str();
    const std::string marker = "<!-- " + name + " -->\n";
    const auto start = manual.find(marker);
    if (start == std::string::npos)
        return "(no \"" + marker + "\" in the manual)";
    const auto partStart = start + marker.size();
    return manual.substr(partStart, manual.find("\n\n", partStart) + 1 - partStart);
}

TEST(Usage, ManualPartsAreTheToolsOwn)
{
    // After a change to one of the tables, the manual's copy is replaced by
    // the expected text this test prints.
    EXPECT_EQ(manualPart("command table"), markdownCommandTable(commandTable()))
        << markdownCommandTable(commandTable());
    EXPECT_EQ(manualPart("option table"), markdownOptionTable(commandTable()))
        << markdownOptionTable(commandTable());
    EXPECT_EQ(manualPart("examples"), markdownExamples()) << markdownExamples();
    EXPECT_EQ(manualPart("environment table"), markdownEnvironmentTable())
        << markdownEnvironmentTable();
    EXPECT_EQ(manualPart("output file rules"), markdownFileSafetyRules())
        << markdownFileSafetyRules();
}

// Every option a command names is in the option table, and every option of
// the table is taken by some command.
TEST(Usage, CommandsAndOptionsMatch)
{
    for (const CommandEntry& entry : commandTable())
    {
        for (const std::string& option : entry.options)
            EXPECT_NE(commandUsage(entry).find("  " + option), std::string::npos)
                << entry.name << " " << option;
        EXPECT_NE(toolUsage(commandTable()).find("  " + entry.name + " " + entry.arguments),
                  std::string::npos);
    }
    EXPECT_EQ(markdownOptionTable(commandTable()).find("|  |"), std::string::npos)
        << markdownOptionTable(commandTable());
}

// Each example is a command line that the tool takes, for the command it
// is shown with: the words after "ferrovane-host", quoting aside.
TEST(Usage, ExamplesAreCommandLinesTheToolTakes)
{
    for (const Example& example : exampleTable())
    {
        SCOPED_TRACE(example.line);
        const auto start = example.line.find("ferrovane-host ");
        ASSERT_NE(start, std::string::npos);
        std::istringstream words(example.line.substr(start + 15));
        std::vector<std::string> arguments;
        for (std::string word; words >> word;)
            arguments.push_back(word);
        try
        {
            const CommandLine line = parseCommandLine(arguments, commandTable());
            EXPECT_EQ(line.request, Request::run);
            EXPECT_EQ(line.command, example.command);
        }
        catch (const UsageError& error)
        {
            ADD_FAILURE() << error.what();
        }
    }
}

// What troff would take for its own: escapes, and control characters at the
// start of a line.
TEST(ManualPage, TextIsPrintedAsWritten)
{
    const struct
    {
        const char* text;
        const char* troff;
    } cases[] = {
        {"C:\\VST3", "C:\\eVST3"},
        {"--block N", "\\-\\-block N"},
        {".vstpreset files", "\\&.vstpreset files"},
        {"'@' and", "\\&'@' and"},
        {"one\n.two\n'three", "one\n\\&.two\n\\&'three"},
        {"a.b's", "a.b's"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(troffText(c.text), c.troff) << c.text;
}

// Every line of the usage fits a terminal of 80 columns.
TEST(Usage, LinesFitEightyColumns)
{
    std::vector<std::string> texts{toolUsage(commandTable())};
    for (const CommandEntry& entry : commandTable())
        texts.push_back(commandUsage(entry));
    for (const std::string& text : texts)
    {
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);)
            EXPECT_LE(line.size(), 80u) << line;
    }
}

} // namespace
} // namespace ferrovane::host
