#include "plugin/parameter_set.h"

#include "common/tool_error.h"
#include "common/tool_messages.h"
#include "plugin/text.h"

#include "base/ustring.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>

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

std::string trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Words for the two states of a switch, besides the plug-in's own texts.
constexpr std::pair<const char*, const char*> kSwitchWords[] = {
    {"0", "1"}, {"false", "true"}, {"off", "on"}};

ParamValue stepValue(const ParameterEntry& parameter, int32 step)
{
    return static_cast<ParamValue>(step) / static_cast<ParamValue>(parameter.info.stepCount);
}

// The whole text as a number, allowing white space and the units after it.
std::optional<double> numberIn(const std::string& text, const std::string& units)
{
    const std::string typed = trimmed(text);
    if (typed.empty())
        return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(typed.c_str(), &end);
    if (end == typed.c_str())
        return std::nullopt;
    const std::string rest = trimmed(end);
    if (!rest.empty() && !(units.size() > 0 && sameWithoutCase(rest, units)))
        return std::nullopt;
    return value;
}

// Digits after the point in a number as shown ("5.00" has 2).
int decimalsOf(const std::string& shown)
{
    const auto point = shown.find('.');
    if (point == std::string::npos)
        return 0;
    int digits = 0;
    for (std::size_t i = point + 1;
         i < shown.size() && std::isdigit(static_cast<unsigned char>(shown[i])); ++i)
        ++digits;
    return digits;
}

// Whether the value as the plug-in shows it is what was written: the same
// text (any case), the same number to the shown precision, or for a stepped
// parameter the step's number or normalized value.
bool readsAsWritten(const std::string& text, const std::string& shown,
                    const ParameterEntry& parameter, ParamValue value)
{
    if (sameWithoutCase(trimmed(text), shown) ||
        sameWithoutCase(trimmed(text), shown + " " + parameter.units))
        return true;
    const auto typed = numberIn(text, parameter.units);
    if (!typed)
        return false;
    if (parameter.info.stepCount > 0)
        return *typed == value || *typed == value * parameter.info.stepCount;
    const auto displayed = numberIn(shown, "");
    return displayed &&
           std::fabs(*typed - *displayed) <= 0.5 * std::pow(10.0, -decimalsOf(shown)) * (1 + 1e-9);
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
    throw UsageError("unknown parameter \"" + nameOrId + "\"; the plug-in has " +
                     (known.empty() ? "none" : known));
}

ParamValue ParameterSet::readValue(const ParameterEntry& parameter, const std::string& text) const
{
    if (!text.empty() && text.front() == '@')
    {
        double value = 0.0;
        const char* begin = text.data() + 1;
        const char* end = text.data() + text.size();
        const auto [stop, error] = std::from_chars(begin, end, value);
        if (begin == end || error != std::errc() || stop != end || !(value >= 0.0 && value <= 1.0))
            throw UsageError("\"" + text + "\" for " + parameter.title +
                             ": a normalized value after '@' must be a number from 0 to 1");
        return value;
    }
    std::u16string wide = toUtf16(text);
    ParamValue value = parameter.info.defaultNormalizedValue;
    if (controller->getParamValueByString(parameter.info.id, reinterpret_cast<TChar*>(wide.data()),
                                          value) == kResultOk)
    {
        value = snapToStep(parameter, std::clamp(value, 0.0, 1.0));
        if (!readsAsWritten(text, plainText(parameter, value), parameter, value))
            note(parameter.title + "=" + text + " read as " + valueText(parameter, value));
        return value;
    }
    if (const auto step = stepByText(parameter, text))
        return *step;

    std::string takes;
    if (parameter.info.stepCount > 0)
    {
        for (int32 step = 0; step <= parameter.info.stepCount; ++step)
            takes += (step == 0 ? "" : ", ") + plainText(parameter, stepValue(parameter, step));
        takes += " (any case)";
        if (parameter.info.stepCount == 1)
            takes += ", 0/1, false/true, off/on";
    }
    else
        takes = "a number from " + valueText(parameter, 0.0) + " to " + valueText(parameter, 1.0);
    throw UsageError("the plug-in does not take \"" + text + "\" as a value of " + parameter.title +
                     "; it takes " + takes + ", or '@' and a normalized value from 0 to 1");
}

std::optional<ParamValue> ParameterSet::stepByText(const ParameterEntry& parameter,
                                                   const std::string& text) const
{
    const int32 steps = parameter.info.stepCount;
    if (steps <= 0)
        return std::nullopt;
    const std::string typed = trimmed(text);
    for (int32 step = 0; step <= steps; ++step)
        if (sameWithoutCase(typed, plainText(parameter, stepValue(parameter, step))))
            return stepValue(parameter, step);
    if (steps == 1)
        for (const auto& [off, on] : kSwitchWords)
        {
            if (sameWithoutCase(typed, off))
                return 0.0;
            if (sameWithoutCase(typed, on))
                return 1.0;
        }
    return std::nullopt;
}

ParamValue ParameterSet::snapToStep(const ParameterEntry& parameter, ParamValue value) const
{
    const int32 steps = parameter.info.stepCount;
    if (steps <= 0)
        return value;
    // The step whose text the plug-in shows for the value, so that what the
    // summary shows is what is sent.
    const std::string shown = plainText(parameter, value);
    for (int32 step = 0; step <= steps; ++step)
        if (plainText(parameter, stepValue(parameter, step)) == shown)
            return stepValue(parameter, step);
    return stepValue(parameter, static_cast<int32>(std::lround(value * steps)));
}

std::string ParameterSet::plainText(const ParameterEntry& parameter, ParamValue value) const
{
    String128 text{};
    if (controller->getParamStringByValue(parameter.info.id, value, text) != kResultOk)
        return "?";
    return toUtf8(text, kString128Units);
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

std::string ParameterSet::currentTexts() const
{
    std::string line;
    for (const ParameterEntry& parameter : list)
        line += (line.empty() ? "" : ", ") + parameter.title + " " + currentValueText(parameter);
    return line;
}

} // namespace ferrovane::host
