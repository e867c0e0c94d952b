#pragma once

#include "command_line.h"
#include "parameter_set.h"

#include <vector>

namespace ferrovane::host
{

struct CoursePoint
{
    double time; // seconds
    Steinberg::Vst::ParamValue value;
};

// A parameter's normalized value over time: straight lines between points,
// held before the first point and after the last. A setting is one point.
struct ParameterCourse
{
    const ParameterEntry* parameter;
    std::vector<CoursePoint> points;

    Steinberg::Vst::ParamValue valueAt(double time) const;
};

// Reads the settings and the automation of a command line through the
// plug-in; a ramp spans `duration` seconds. Throws ToolError for an unknown
// parameter, a value the plug-in rejects, or a parameter given twice.
std::vector<ParameterCourse> resolveCourses(const ParameterSet& parameters,
                                            const std::vector<ParameterSetting>& settings,
                                            const std::vector<Automation>& automation,
                                            double duration);

} // namespace ferrovane::host
