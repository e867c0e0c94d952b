/*
 * Defines the options once, with the text that describes them and the function that stores their
 * value in a CommandLine. The parser finds an entry with findOption and calls its apply function,
 * while the manual page walks the same table in order. The apply functions check the value's form
 * and range and throw UsageError, and some store it before the check, so a CommandLine must be
 * dropped after a throw. Which command takes which option is not decided here.
 */
#include "command_line/option_table.h"

#include "common/tool_error.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace ferrovane::host
{
namespace
{

// 0.01, 86400: as few digits as the number needs.
std::string shortNumber(double value)
{
    // %g gives at most six significant digits, so even a negative number with a three-digit
    // exponent fits well within 32 characters.
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// Reads a decimal number that must fill the whole text; `what` names the option in the message.
// Unlike strtod, from_chars ignores the locale and takes neither leading spaces nor a plus sign,
// so "1e3" gives 1000 while " 5", "+5" and "5s" are refused.
double parseNumber(const std::string& text, const std::string& what)
{
    double value = 0.0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // from_chars also accepts "inf" and "nan", which isfinite turns away, so callers may compare
    // the result without thinking of NaN.
    if (text.empty() || error != std::errc() || stop != end || !std::isfinite(value))
        throw UsageError(what + ": \"" + text + "\" is not a number");
    return value;
}

// NAME=VALUE with a non-empty NAME; the value may be empty (the plug-in decides).
std::pair<std::string, std::string> splitAssignment(const std::string& text,
                                                    const std::string& what)
{
    // The first '=' ends the name, so the value may contain more of them. A position of 0 means
    // that the name is empty.
    const auto equals = text.find('=');
    if (equals == std::string::npos || equals == 0)
        throw UsageError(what + ": expected NAME=VALUE, got \"" + text + "\"");
    return {text.substr(0, equals), text.substr(equals + 1)};
}

void setBlock(CommandLine& line, const std::string& value)
{
    const double block = parseNumber(value, "--block");
    // The number is read as a double, so "64.0" and "1e3" pass as whole numbers while "64.5" does
    // not equal its floor. The range check must come before the cast to int, which is undefined
    // for a value that int cannot hold.
    if (block < 1 || block > kMaxBlockSize || block != std::floor(block))
        throw UsageError("--block must be a whole number from 1 to " +
                         std::to_string(kMaxBlockSize) + ", not " + value);
    line.blockSize = static_cast<int>(block);
}

void setThreads(CommandLine& line, const std::string& value)
{
    const double threads = parseNumber(value, "--threads");
    // Whole numbers only, as for --block; with a limit of 4, "0", "2.5" and "5" are refused.
    if (threads < 1 || threads > kMaxRenderThreads || threads != std::floor(threads))
        throw UsageError("--threads must be a whole number from 1 to " +
                         std::to_string(kMaxRenderThreads) + ", not " + value);
    line.renderThreads = static_cast<int>(threads);
}

void setFormat(CommandLine& line, SampleFormat format)
{
    // The three format options share one field, so a second, different one would silently replace
    // the first without this test. The parser's check for repeats compares names and does not see
    // "--pcm16 --float".
    if (line.format && *line.format != format)
        throw UsageError("give one sample format: --pcm16, --pcm24 or --float");
    line.format = format;
}

void addRamp(CommandLine& line, const std::string& text)
{
    const auto [name, span] = splitAssignment(text, "--ramp");
    // The first ".." divides the span: in "-18..+18" it is at 3, which gives FROM "-18" and TO
    // "+18". The two ends stay text and are not checked as numbers here.
    const auto dots = span.find("..");
    if (dots == std::string::npos)
        throw UsageError("--ramp: expected NAME=FROM..TO, got \"" + text + "\"");
    // "1...5" could be 1 to .5 or 1. to 5.
    if (span.find('.', dots + 2) == dots + 2 || span.find("..", dots + 2) != std::string::npos)
        throw UsageError("--ramp: \"" + span +
                         "\" does not say where FROM ends and TO begins; "
                         "write FROM..TO with one \"..\" between two values (such as 1..0.5)");
    // A ramp is kept as two points at 0.0 and 1.0, which are fractions of the file and not
    // seconds; the final true marks that. addPoints stores false, because its times are seconds.
    line.automation.push_back(
        {name, {{0.0, span.substr(0, dots)}, {1.0, span.substr(dots + 2)}}, true});
}

void addPoints(CommandLine& line, const std::string& text)
{
    const auto [name, list] = splitAssignment(text, "--points");
    Automation automation{name, {}, false};
    std::size_t start = 0;
    // `<=` lets the loop run once more at the end of the list, so an empty list or a trailing
    // comma yields an empty point, which is refused for its missing colon.
    while (start <= list.size())
    {
        // For "0:off,2:on" the first comma is at 5, which gives "0:off" and a start of 6. The
        // second search finds none and is cut to the size, 10, which gives "2:on"; start becomes
        // 11 and the loop ends.
        const auto comma = std::min(list.find(',', start), list.size());
        const std::string point = list.substr(start, comma - start);
        const auto colon = point.find(':');
        if (colon == std::string::npos)
            throw UsageError("--points: expected TIME:VALUE, got \"" + point + "\"");
        const double time = parseNumber(point.substr(0, colon), "--points time");
        // Equal times pass, so two points at the same time can describe a jump. The empty test
        // guards back() on the first point.
        if (time < 0.0 || (!automation.points.empty() && time < automation.points.back().time))
            throw UsageError("--points: times must be 0 or more and must not decrease (at \"" +
                             point + "\")");
        // The value stays text, so words such as "on" are as good as numbers here; only the time
        // has to be numeric.
        automation.points.push_back({time, point.substr(colon + 1)});
        start = comma + 1;
    }
    line.automation.push_back(std::move(automation));
}

void setDither(CommandLine& line, const std::string& value)
{
    if (value == "tpdf")
        line.dither = Dither::tpdf;
    else if (value == "none")
        line.dither = Dither::none;
    else
        throw UsageError("--dither takes tpdf or none, not \"" + value + "\"");
}

void setScale(CommandLine& line, const std::string& value)
{
    // parseNumber has refused infinity and NaN by now, so the sign is all that is left to check.
    // No upper limit is set here.
    line.scale = parseNumber(value, "--scale");
    if (line.scale <= 0.0)
        throw UsageError("--scale must be more than 0, not " + value);
}

void setSeconds(CommandLine& line, const std::string& value)
{
    line.benchSeconds = parseNumber(value, "--seconds");
    // Both limits are allowed values themselves, and the message takes them from the same
    // constants as the test.
    if (!(line.benchSeconds >= kMinBenchSeconds && line.benchSeconds <= kMaxBenchSeconds))
        throw UsageError("--seconds must be from " + shortNumber(kMinBenchSeconds) + " to " +
                         shortNumber(kMaxBenchSeconds) + ", not " + value);
}

void setType(CommandLine& line, const std::string& value)
{
    // "--type .wav" names the same type as "--type wav".
    line.type = !value.empty() && value.front() == '.' ? value.substr(1) : value;
}

void setTail(CommandLine& line, const std::string& value)
{
    // A day is more than any tail, and keeps the frame count far from overflow.
    constexpr double kLongestTail = 86400.0;
    line.tailSeconds = parseNumber(value, "--tail");
    // 0 is allowed and differs from leaving the option out: it sets tailSeconds to zero, while
    // without the option the field stays empty and the plug-in's own tail counts.
    if (*line.tailSeconds < 0.0 || *line.tailSeconds > kLongestTail)
        throw UsageError("--tail must be from 0 to " + std::to_string(int(kLongestTail)) +
                         " seconds, not " + value);
}

// The order here is the order in the manual page. An entry with an empty value name gets an empty
// string from the parser, which is why those functions ignore their second argument. The functions
// must not capture anything, since `apply` is a plain function pointer. The last field is left
// out, and so false, except for --ramp and --points, which append to the automation list and may
// be repeated.
std::vector<Option> makeTable()
{
    std::vector<Option> table{
        {"--test-signal", "",
         "render the built-in test signal (4 s of stereo at 48 kHz) instead of an input file; "
         "it takes the place of IN",
         [](CommandLine& line, const std::string&)
         {
             line.testSignal = true;
         }},
        {"--block", "N",
         "block size in samples, 1 to " + std::to_string(kMaxBlockSize) + " (default " +
             std::to_string(kDefaultBlockSize) + ")",
         setBlock},
        {"--threads", "N",
         "threads that render gives a file, 1 to " + std::to_string(kMaxRenderThreads) +
             ": 1 reads, processes and writes on one; 2 writes on a second; 3 reads on a third; " +
             std::to_string(kMaxRenderThreads) +
             " (the default) plays the second channel on a fourth, through an instance of its "
             "own, where the plug-in is known to play its channels apart (Ferrovane does). The "
             "bytes are the same; a mono input, --block 1 and a standard stream take one",
         setThreads},
        {"--pcm16", "", sampleFormatHelp(SampleFormat::pcm16),
         [](CommandLine& line, const std::string&)
         {
             setFormat(line, SampleFormat::pcm16);
         }},
        {"--pcm24", "", sampleFormatHelp(SampleFormat::pcm24),
         [](CommandLine& line, const std::string&)
         {
             setFormat(line, SampleFormat::pcm24);
         }},
        {"--float", "", sampleFormatHelp(SampleFormat::float32),
         [](CommandLine& line, const std::string&)
         {
             setFormat(line, SampleFormat::float32);
         }},
        {"--dither", "KIND",
         "tpdf: add triangular noise of one step to integer samples that lie between steps "
         "before rounding them, and copy those on a step (silence, a 16-bit input to 16-bit "
         "samples), as sox does (the default for 16-bit samples); none: round them as they are "
         "(the default for 24-bit)",
         setDither},
        {"--ramp", "NAME=A..B",
         "move a continuous parameter from A to B over the whole file; the last block has B",
         addRamp, true},
        {"--points", "NAME=T:V,...",
         "automation points, T in seconds: straight lines between them, a switch steps at its "
         "point's time",
         addPoints, true},
        {"--preset", "FILE", "load a .vstpreset first",
         [](CommandLine& line, const std::string& value)
         {
             line.loadPreset = value;
         }},
        {"--save-preset", "FILE", "save the plug-in's state as a .vstpreset afterwards",
         [](CommandLine& line, const std::string& value)
         {
             line.savePreset = value;
         }},
        {"--type", "EXT",
         "file type of OUT instead of its extension; for OUT - (standard output) it is wav "
         "unless given",
         setType},
        {"--strict", "",
         "refuse a damaged input (one that ends before its header says it does, or holds audio "
         "that cannot be decoded)",
         [](CommandLine& line, const std::string&)
         {
             line.strict = true;
         }},
        {"--quiet", "",
         "print nothing but warnings and errors (no summary, no progress bar); the plug-in's "
         "own lines still go to standard error",
         [](CommandLine& line, const std::string&)
         {
             line.quiet = true;
         }},
        {"--seconds", "S",
         "seconds of audio per timed run, " + shortNumber(kMinBenchSeconds) + " to " +
             shortNumber(kMaxBenchSeconds) + " (default " + shortNumber(kDefaultBenchSeconds) + ")",
         setSeconds},
        {"--class", "NAME|INDEX",
         "the audio class to load from a module that holds several, by its name or by its index "
         "in the class list that info shows",
         [](CommandLine& line, const std::string& value)
         {
             // An empty value can arrive from "--class=" or from an empty quoted word; it is
             // stopped here because it is neither a name nor an index.
             if (value.empty())
                 throw UsageError("--class needs a class name or index");
             line.audioClass = value;
         }},
        {"--tail", "S",
         "seconds of tail to render after the input, in place of the tail the plug-in reports "
         "(an endless one is cut at " +
             std::to_string(static_cast<int>(kEndlessTailSeconds)) + " s)",
         setTail},
        {"--compensate-latency", "",
         "leave out the plug-in's reported latency at the start, so that the output lines up "
         "with the input",
         [](CommandLine& line, const std::string&)
         {
             line.compensateLatency = true;
         }},
        {"--scale", "F",
         "display scale factor that the editor is told before it opens, as a host on a "
         "high-resolution screen tells it (default 1; 2 gives a picture twice the size)",
         setScale},
    };
    return table;
}

} // namespace

const std::vector<Option>& optionTable()
{
    // Built once, on the first call, and not changed afterwards, so references and pointers into
    // it stay valid until the program ends.
    static const std::vector<Option> table = makeTable();
    return table;
}

// The name must match in full, with its dashes and without "=VALUE", which takeOption cuts off
// first; a shortened name such as "--pre" is not found.
const Option* findOption(std::string_view name)
{
    for (const Option& option : optionTable())
        if (option.name == name)
            return &option;
    return nullptr;
}

} // namespace ferrovane::host
