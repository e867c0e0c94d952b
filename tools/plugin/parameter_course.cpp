#include "plugin/parameter_course.h"

#include "common/tool_error.h"

#include <algorithm>
#include <cmath>

namespace ferrovane::host
{
namespace
{

std::size_t frameOf(double time, double sampleRate)
{
    return static_cast<std::size_t>(std::llround(time * sampleRate));
}

} // namespace

Steinberg::Vst::ParamValue ParameterCourse::valueAt(std::size_t frame, double sampleRate) const
{
    if (steps)
    {
        Steinberg::Vst::ParamValue value = points.front().value;
        for (const CoursePoint& point : points)
            if (frameOf(point.time, sampleRate) <= frame)
                value = point.value;
        return value;
    }
    const double time = static_cast<double>(frame) / sampleRate;
    if (time <= points.front().time)
        return points.front().value;
    for (std::size_t i = 1; i < points.size(); ++i)
    {
        const CoursePoint& from = points[i - 1];
        const CoursePoint& to = points[i];
        if (time < to.time)
            return from.value +
                   (to.value - from.value) * (time - from.time) / (to.time - from.time);
    }
    return points.back().value;
}

std::optional<std::size_t> ParameterCourse::nextStep(std::size_t frame, double sampleRate) const
{
    if (!steps)
        return std::nullopt;
    for (const CoursePoint& point : points)
        if (const std::size_t at = frameOf(point.time, sampleRate); at > frame)
            return at;
    return std::nullopt;
}

std::vector<ParameterCourse> resolveCourses(const ParameterSet& parameters,
                                            const std::vector<ParameterSetting>& settings,
                                            const std::vector<Automation>& automation,
                                            std::optional<double> duration)
{
    std::vector<ParameterCourse> courses;
    auto add = [&](ParameterCourse course)
    {
        const bool twice =
            std::any_of(courses.begin(), courses.end(),
                        [&](const ParameterCourse& c) { return c.parameter == course.parameter; });
        if (twice)
            throw UsageError("parameter " + course.parameter->title + " is given more than once");
        courses.push_back(std::move(course));
    };

    for (const ParameterSetting& setting : settings)
    {
        const ParameterEntry& parameter = parameters.get(setting.name);
        add({&parameter, {{0.0, parameters.readValue(parameter, setting.value)}}});
    }
    for (const Automation& course : automation)
    {
        const ParameterEntry& parameter = parameters.get(course.name);
        const bool steps = parameter.info.stepCount > 0;
        if (course.isRamp && steps)
            throw UsageError("--ramp moves a continuous parameter, and " + parameter.title +
                             " has " + std::to_string(parameter.info.stepCount + 1) +
                             " states: give its steps with --points");
        if (course.isRamp && !duration)
            throw ToolError("--ramp spans the whole input, whose length its header does not "
                            "give; use --points with times in seconds");
        std::vector<CoursePoint> points;
        for (const AutomationPoint& point : course.points)
            points.push_back({course.isRamp ? point.time * *duration : point.time,
                              parameters.readValue(parameter, point.value)});
        add({&parameter, std::move(points), steps, course.isRamp});
    }
    return courses;
}

} // namespace ferrovane::host
