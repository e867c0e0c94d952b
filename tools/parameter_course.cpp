#include "parameter_course.h"

#include "tool_error.h"

#include <algorithm>

namespace ferrovane::host
{

Steinberg::Vst::ParamValue ParameterCourse::valueAt(double time) const
{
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

std::vector<ParameterCourse> resolveCourses(const ParameterSet& parameters,
                                            const std::vector<ParameterSetting>& settings,
                                            const std::vector<Automation>& automation,
                                            double duration)
{
    std::vector<ParameterCourse> courses;
    auto add = [&](const std::string& name, std::vector<CoursePoint> points)
    {
        const ParameterEntry& parameter = parameters.get(name);
        const bool twice =
            std::any_of(courses.begin(), courses.end(),
                        [&](const ParameterCourse& c) { return c.parameter == &parameter; });
        if (twice)
            throw ToolError("parameter " + parameter.title + " is given more than once");
        courses.push_back({&parameter, std::move(points)});
    };

    for (const ParameterSetting& setting : settings)
    {
        const ParameterEntry& parameter = parameters.get(setting.name);
        add(setting.name, {{0.0, parameters.parseValue(parameter, setting.value)}});
    }
    for (const Automation& course : automation)
    {
        const ParameterEntry& parameter = parameters.get(course.name);
        std::vector<CoursePoint> points;
        for (const AutomationPoint& point : course.points)
            points.push_back({course.timesAreFractions ? point.time * duration : point.time,
                              parameters.parseValue(parameter, point.value)});
        add(course.name, std::move(points));
    }
    return courses;
}

} // namespace ferrovane::host
