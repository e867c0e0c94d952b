#pragma once

#include "audio_file.h"

#include <optional>
#include <string>
#include <vector>

namespace ferrovane::host
{

enum class Command
{
    help,
    info,
    render,
    savePreset,
    analyze,
    bench,
};

// NAME=VALUE as typed: NAME is a parameter title or ID; VALUE is a text for
// the plug-in to read, or '@' and a normalized value.
struct ParameterSetting
{
    std::string name;
    std::string value;
};

struct AutomationPoint
{
    double time; // seconds, or a fraction of the file's length for a ramp
    std::string value;
};

// A parameter's course over the render: straight lines between the points,
// the first value before the first point and the last value after the last.
struct Automation
{
    std::string name;
    std::vector<AutomationPoint> points;
    bool timesAreFractions{false}; // a --ramp spans the whole file
};

struct CommandLine
{
    Command command{Command::help};
    std::string bundle;
    std::optional<std::string> input;
    std::string output;
    std::vector<ParameterSetting> settings;
    std::vector<Automation> automation;
    int blockSize{512};
    SampleFormat format{SampleFormat::float32};
    std::optional<std::string> loadPreset;
    std::optional<std::string> savePreset;
    double benchSeconds{5.0};
};

// Throws UsageError for anything it cannot take.
CommandLine parseCommandLine(const std::vector<std::string>& arguments);

const char* usageText();

} // namespace ferrovane::host
