#pragma once

#include "plugin/parameter_set.h"
#include "plugin/parameter_settings.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace ferrovane::host
{

struct CoursePoint
{
    double time; // seconds
    Steinberg::Vst::ParamValue value;
};

// A parameter's normalized value over time, held before the first point and
// after the last. Between points a continuous parameter follows a straight
// line; a stepped one (a switch) keeps the earlier point's value up to the
// sample of the next point's time. A setting is one point.
struct ParameterCourse
{
    const ParameterEntry* parameter;
    std::vector<CoursePoint> points;
    bool steps{false};
    bool isRamp{false}; // spans the whole file: the file's last block takes the end value

    Steinberg::Vst::ParamValue valueAt(std::size_t frame, double sampleRate) const;
    // The first frame after `frame` at which a stepped course changes value.
    std::optional<std::size_t> nextStep(std::size_t frame, double sampleRate) const;
};

// Reads the settings and the automation of a command line through the
// plug-in; a ramp spans `duration` seconds, which a ramp needs. Throws
// UsageError for an unknown parameter, a value the plug-in does not take, a
// parameter given twice or a ramp of a switch; ToolError for a ramp without
// a duration.
std::vector<ParameterCourse> resolveCourses(const ParameterSet& parameters,
                                            const std::vector<ParameterSetting>& settings,
                                            const std::vector<Automation>& automation,
                                            std::optional<double> duration);

} // namespace ferrovane::host
