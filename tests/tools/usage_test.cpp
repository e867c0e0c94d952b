// The README's tables of commands and options are the ones the tool's usage
// is made from: both come from the command table and the option table.

#include "command_line/manual_page.h"
#include "command_line/usage_text.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace ferrovane::host
{
namespace
{

// The lines between "<!-- NAME table -->" and the next empty line.
std::string readmeTable(const std::string& name)
{
    std::ifstream in(FERROVANE_TEST_README);
    std::stringstream text;
    text << in.rdbuf();
    const std::string readme = text.str();
    const std::string marker = "<!-- " + name + " table -->\n";
    const auto start = readme.find(marker);
    if (start == std::string::npos)
        return "(no \"" + marker + "\" in the README)";
    const auto tableStart = start + marker.size();
    return readme.substr(tableStart, readme.find("\n\n", tableStart) + 1 - tableStart);
}

TEST(Usage, ReadmeTablesAreTheToolsOwn)
{
    // After a change to either table, the README's copy is replaced by the
    // expected text this test prints.
    EXPECT_EQ(readmeTable("command"), markdownCommandTable()) << markdownCommandTable();
    EXPECT_EQ(readmeTable("option"), markdownOptionTable()) << markdownOptionTable();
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
        EXPECT_NE(toolUsage().find("  " + entry.name + " " + entry.arguments), std::string::npos);
    }
    EXPECT_EQ(markdownOptionTable().find("|  |"), std::string::npos) << markdownOptionTable();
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
    std::vector<std::string> texts{toolUsage()};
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
