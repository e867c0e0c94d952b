#pragma once

#include <string>
#include <vector>

namespace ferrovane::host
{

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

// A parameter's course over the render, from --ramp or --points.
struct Automation
{
    std::string name;
    std::vector<AutomationPoint> points;
    bool isRamp{false}; // times are fractions of the whole file
};

} // namespace ferrovane::host
