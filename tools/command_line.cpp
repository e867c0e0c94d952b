#include "command_line.h"

#include "tool_error.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <set>

namespace ferrovane::host
{
namespace
{

constexpr int kMaxBlockSize = 1 << 16;

struct CommandRule
{
    Command command;
    std::size_t minPositional;
    std::size_t maxPositional;
    bool takesSettings;
    std::set<std::string> options;
};

const std::map<std::string, CommandRule>& commandRules()
{
    static const std::map<std::string, CommandRule> rules{
        {"info", {Command::info, 1, 1, false, {"--preset"}}},
        {"render",
         {Command::render,
          2,
          3,
          true,
          {"--block", "--pcm24", "--ramp", "--points", "--preset", "--save-preset"}}},
        {"save-preset", {Command::savePreset, 2, 2, true, {"--preset"}}},
        {"analyze", {Command::analyze, 2, 2, false, {}}},
        {"bench", {Command::bench, 1, 1, false, {"--seconds", "--block"}}},
    };
    return rules;
}

bool optionTakesValue(const std::string& option)
{
    return option != "--pcm24";
}

double parseNumber(const std::string& text, const std::string& what)
{
    double value = 0.0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end || !std::isfinite(value))
        throw UsageError(what + ": \"" + text + "\" is not a number");
    return value;
}

// NAME=VALUE with a non-empty NAME; the value may be empty (the plug-in decides).
std::pair<std::string, std::string> splitAssignment(const std::string& text,
                                                    const std::string& what)
{
    const auto equals = text.find('=');
    if (equals == std::string::npos || equals == 0)
        throw UsageError(what + ": expected NAME=VALUE, got \"" + text + "\"");
    return {text.substr(0, equals), text.substr(equals + 1)};
}

Automation parseRamp(const std::string& text)
{
    const auto [name, span] = splitAssignment(text, "--ramp");
    const auto dots = span.find("..");
    if (dots == std::string::npos)
        throw UsageError("--ramp: expected NAME=FROM..TO, got \"" + text + "\"");
    return {name, {{0.0, span.substr(0, dots)}, {1.0, span.substr(dots + 2)}}, true};
}

Automation parsePoints(const std::string& text)
{
    const auto [name, list] = splitAssignment(text, "--points");
    Automation automation{name, {}, false};
    std::size_t start = 0;
    while (start <= list.size())
    {
        const auto comma = std::min(list.find(',', start), list.size());
        const std::string point = list.substr(start, comma - start);
        const auto colon = point.find(':');
        if (colon == std::string::npos)
            throw UsageError("--points: expected TIME:VALUE, got \"" + point + "\"");
        const double time = parseNumber(point.substr(0, colon), "--points time");
        if (time < 0.0 || (!automation.points.empty() && time < automation.points.back().time))
            throw UsageError("--points: times must be 0 or more and must not decrease (at \"" +
                             point + "\")");
        automation.points.push_back({time, point.substr(colon + 1)});
        start = comma + 1;
    }
    return automation;
}

} // namespace

CommandLine parseCommandLine(const std::vector<std::string>& arguments)
{
    CommandLine line;
    if (arguments.empty())
        throw UsageError("no command given");
    const std::string& name = arguments.front();
    if (name == "help" || name == "--help" || name == "-h")
        return line;
    const auto found = commandRules().find(name);
    if (found == commandRules().end())
        throw UsageError("unknown command \"" + name + "\"");
    const CommandRule& rule = found->second;
    line.command = rule.command;

    std::vector<std::string> positional;
    for (std::size_t i = 1; i < arguments.size(); ++i)
    {
        const std::string& argument = arguments[i];
        if (argument.rfind("--", 0) != 0)
        {
            if (rule.takesSettings && argument.find('=') != std::string::npos)
            {
                const auto [parameter, value] = splitAssignment(argument, "parameter setting");
                line.settings.push_back({parameter, value});
            }
            else
                positional.push_back(argument);
            continue;
        }
        std::string option = argument;
        std::optional<std::string> value;
        if (const auto equals = argument.find('='); equals != std::string::npos)
        {
            option = argument.substr(0, equals);
            value = argument.substr(equals + 1);
        }
        if (!rule.options.contains(option))
            throw UsageError("\"" + name + "\" does not take the option " + option);
        if (optionTakesValue(option) && !value)
        {
            if (i + 1 >= arguments.size())
                throw UsageError(option + " needs a value");
            value = arguments[++i];
        }
        else if (!optionTakesValue(option) && value)
            throw UsageError(option + " takes no value");

        if (option == "--block")
        {
            const double block = parseNumber(*value, "--block");
            if (block < 1 || block > kMaxBlockSize || block != std::floor(block))
                throw UsageError("--block must be a whole number from 1 to " +
                                 std::to_string(kMaxBlockSize));
            line.blockSize = static_cast<int>(block);
        }
        else if (option == "--pcm24")
            line.format = SampleFormat::pcm24;
        else if (option == "--ramp")
            line.automation.push_back(parseRamp(*value));
        else if (option == "--points")
            line.automation.push_back(parsePoints(*value));
        else if (option == "--preset")
            line.loadPreset = *value;
        else if (option == "--save-preset")
            line.savePreset = *value;
        else if (option == "--seconds")
        {
            line.benchSeconds = parseNumber(*value, "--seconds");
            if (line.benchSeconds <= 0.0)
                throw UsageError("--seconds must be more than 0");
        }
    }

    if (positional.size() < rule.minPositional || positional.size() > rule.maxPositional)
        throw UsageError("wrong number of arguments for \"" + name + "\"");
    line.bundle = positional[0];
    if (line.command == Command::render && positional.size() == 3)
        line.input = positional[1];
    if (positional.size() >= 2)
        line.output = positional.back();
    return line;
}

const char* usageText()
{
    return R"(usage: ferrovane-host COMMAND BUNDLE ...

  info BUNDLE [--preset FILE]
      factory, classes, buses, parameters, units and latency of a VST 3 bundle
  render BUNDLE [IN] OUT [NAME=VALUE...] [options]
      process an audio file (or, without IN, a built-in test signal)
      --block N            block size in samples (default 512)
      --pcm24              write 24-bit PCM WAV (default: 32-bit float WAV)
      --ramp NAME=A..B     move a parameter from A to B over the whole file
      --points NAME=T:V,.. automation points, T in seconds, straight lines between
      --preset FILE        load a .vstpreset before processing
      --save-preset FILE   save the plug-in's state as a .vstpreset afterwards
  save-preset BUNDLE OUT.vstpreset [NAME=VALUE...] [--preset FILE]
      write a .vstpreset with the given settings
  analyze BUNDLE OUT.png
      draw the transfer curve across Drive and spectra with HQ off and on
  bench BUNDLE [--seconds S] [--block N]
      real-time factor of every HQ x BW route, mono and stereo, at 48 kHz

NAME is a parameter's title or numeric ID. VALUE is a text the plug-in reads
(Drive=+6, HQ=on) or '@' and a normalized value from 0 to 1 (Drive=@0.75).
)";
}

} // namespace ferrovane::host
