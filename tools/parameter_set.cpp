#include "parameter_set.h"

#include "text.h"
#include "tool_error.h"

#include "base/ustring.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace ferrovane::host
{

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{

bool sameWithoutCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](unsigned char x, unsigned char y)
                                              { return std::tolower(x) == std::tolower(y); });
}

} // namespace

ParameterSet::ParameterSet(IEditController* controller_)
    : controller(controller_)
{
    if (!controller)
        return;
    const int32 count = controller->getParameterCount();
    for (int32 index = 0; index < count; ++index)
    {
        ParameterEntry entry{index, {}, {}, {}};
        if (controller->getParameterInfo(index, entry.info) != kResultOk)
            continue;
        entry.title = toUtf8(entry.info.title, kString128Units);
        entry.units = toUtf8(entry.info.units, kString128Units);
        list.push_back(entry);
    }
}

const ParameterEntry* ParameterSet::find(const std::string& nameOrId) const
{
    for (const auto& entry : list)
        if (entry.title == nameOrId)
            return &entry;
    for (const auto& entry : list)
        if (sameWithoutCase(entry.title, nameOrId))
            return &entry;
    ParamID id = 0;
    const char* end = nameOrId.data() + nameOrId.size();
    const auto [stop, error] = std::from_chars(nameOrId.data(), end, id);
    if (!nameOrId.empty() && error == std::errc() && stop == end)
        for (const auto& entry : list)
            if (entry.info.id == id)
                return &entry;
    return nullptr;
}

const ParameterEntry& ParameterSet::get(const std::string& nameOrId) const
{
    if (const ParameterEntry* entry = find(nameOrId))
        return *entry;
    std::string known;
    for (const auto& entry : list)
        known +=
            (known.empty() ? "" : ", ") + entry.title + " (" + std::to_string(entry.info.id) + ")";
    throw ToolError("unknown parameter \"" + nameOrId + "\"; the plug-in has " +
                    (known.empty() ? "none" : known));
}

ParamValue ParameterSet::parseValue(const ParameterEntry& parameter, const std::string& text) const
{
    if (!text.empty() && text.front() == '@')
    {
        double value = 0.0;
        const char* begin = text.data() + 1;
        const char* end = text.data() + text.size();
        const auto [stop, error] = std::from_chars(begin, end, value);
        if (begin == end || error != std::errc() || stop != end || !(value >= 0.0 && value <= 1.0))
            throw ToolError("\"" + text + "\" for " + parameter.title +
                            ": a normalized value after '@' must be a number from 0 to 1");
        return value;
    }
    std::u16string wide = toUtf16(text);
    ParamValue value = parameter.info.defaultNormalizedValue;
    if (controller->getParamValueByString(parameter.info.id, reinterpret_cast<TChar*>(wide.data()),
                                          value) != kResultOk)
        throw ToolError("the plug-in does not take \"" + text + "\" as a value of " +
                        parameter.title);
    return value;
}

std::string ParameterSet::valueText(const ParameterEntry& parameter, ParamValue value) const
{
    String128 text{};
    if (controller->getParamStringByValue(parameter.info.id, value, text) != kResultOk)
        return "?";
    std::string result = toUtf8(text, kString128Units);
    if (!parameter.units.empty())
        result += " " + parameter.units;
    return result;
}

std::string ParameterSet::currentValueText(const ParameterEntry& parameter) const
{
    return valueText(parameter, controller->getParamNormalized(parameter.info.id));
}

} // namespace ferrovane::host
