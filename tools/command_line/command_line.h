#pragma once

#include "audio/file_formats.h"
#include "audio/integer_samples.h"
#include "plugin/parameter_settings.h"

#include <optional>
#include <string>
#include <vector>

namespace ferrovane::host
{

constexpr int kDefaultBlockSize = 512;
constexpr int kMaxBlockSize = 1 << 16;
constexpr double kDefaultBenchSeconds = 5.0;
// Below a hundredth of a second the timing says nothing; a day is beyond
// what anyone waits for.
constexpr double kMinBenchSeconds = 0.01;
constexpr double kMaxBenchSeconds = 86400.0;
// How much of a tail that the plug-in reports as endless is rendered.
constexpr double kEndlessTailSeconds = 10.0;
// Render's threads: the plug-in's, one that writes, one that reads, and one
// for the second channel.
constexpr int kMaxRenderThreads = 4;

// What the user asked for: a command to run, the usage (of the tool or of
// one command), or the version.
enum class Request
{
    run,
    help,
    version,
};

struct CommandLine
{
    Request request{Request::help};
    std::string command; // a name of the command table; empty for the tool's own usage
    // The command's positional arguments, BUNDLE first.
    std::vector<std::string> positional;
    std::vector<ParameterSetting> settings;
    std::vector<Automation> automation;
    int blockSize{kDefaultBlockSize};
    std::optional<SampleFormat> format;
    std::optional<Dither> dither;
    std::optional<std::string> type;
    bool testSignal{false};
    bool strict{false};
    bool quiet{false};
    std::optional<std::string> loadPreset;
    std::optional<std::string> savePreset;
    double benchSeconds{kDefaultBenchSeconds};
    // The audio class of a module with several: its name or its index in
    // the factory's class list.
    std::optional<std::string> audioClass;
    // The tail to render after the input, in place of what the plug-in reports.
    std::optional<double> tailSeconds;
    bool compensateLatency{false};
    int renderThreads{kMaxRenderThreads};
    // The display scale that the editor is told before it opens.
    double scale{1.0};

    const std::string& bundle() const { return positional.front(); }
};

struct CommandEntry;

// Throws UsageError for anything it cannot take; the option table and
// `commands` say what each command takes.
CommandLine parseCommandLine(const std::vector<std::string>& arguments,
                             const std::vector<CommandEntry>& commands);

} // namespace ferrovane::host
