#include "vst/parameters.h"

#include "base/fstring.h"
#include "base/ustring.h"

#include <cmath>

namespace Steinberg
{
namespace Vst
{

Parameter::Parameter()
    : info{}
{
}

Parameter::Parameter(const ParameterInfo& info)
    : info(info)
{
    setNormalized(info.defaultNormalizedValue);
}

Parameter::Parameter(const TChar* title, ParamID tag, const TChar* units,
                     ParamValue defaultValueNormalized, int32 stepCount, int32 flags, UnitID unitID,
                     const TChar* shortTitle)
    : info{}
{
    info.id = tag;
    copyString16(info.title, kString128Units, title);
    copyString16(info.shortTitle, kString128Units, shortTitle);
    copyString16(info.units, kString128Units, units);
    info.stepCount = stepCount;
    info.defaultNormalizedValue = defaultValueNormalized;
    info.unitId = unitID;
    info.flags = flags;
    setNormalized(defaultValueNormalized);
}

bool Parameter::setNormalized(ParamValue v)
{
    // NaN has no place in 0..1 and would spread into every later reading.
    if (std::isnan(v))
        return false;
    if (v > 1.)
        v = 1.;
    else if (v < 0.)
        v = 0.;
    if (v == valueNormalized)
        return false;
    valueNormalized = v;
    return true;
}

void Parameter::toString(ParamValue value, String128 string) const
{
    if (string == nullptr)
        return;
    UString text(string, kString128Units);
    if (info.stepCount == 1)
        text.fromAscii(value > 0.5 ? "On" : "Off");
    else if (!text.printFloat(value, precision))
        string[0] = 0;
}

bool Parameter::fromString(const TChar* string, ParamValue& value) const
{
    // Fixed buffers: a host's text is one String128, and reading it must not
    // allocate (nothing may throw towards the host).
    char16 text[kString128Units];
    const int32 length = copyString16(text, kString128Units, string, kString128Units);
    // A decimal comma reads like a decimal point.
    for (int32 i = 0; i < length; ++i)
    {
        if (text[i] == u',')
        {
            text[i] = u'.';
            break;
        }
    }
    char8 bytes[kString128Units * 3 + 1];
    utf16ToUtf8(bytes, sizeof bytes, text, length);
    return scanFloat(bytes, value, true);
}

Parameter* ParameterContainer::addParameter(Parameter* p)
{
    if (p == nullptr)
        return nullptr;
    IPtr<Parameter> held = owned(p);
    const ParamID id = p->getInfo().id;
    if (indexOfId.count(id) != 0)
        return nullptr;
    indexOfId.emplace(id, params.size());
    params.push_back(std::move(held));
    return p;
}

Parameter* ParameterContainer::addParameter(const ParameterInfo& info)
{
    return addParameter(new Parameter(info));
}

Parameter* ParameterContainer::addParameter(const TChar* title, const TChar* units, int32 stepCount,
                                            ParamValue defaultValueNormalized, int32 flags,
                                            int32 tag, UnitID unitID, const TChar* shortTitle)
{
    const ParamID id = tag == -1 ? static_cast<ParamID>(params.size()) : static_cast<ParamID>(tag);
    return addParameter(new Parameter(title, id, units, defaultValueNormalized, stepCount, flags,
                                      unitID, shortTitle));
}

Parameter* ParameterContainer::getParameter(ParamID tag) const
{
    const auto found = indexOfId.find(tag);
    return found == indexOfId.end() ? nullptr : params[found->second].get();
}

Parameter* ParameterContainer::getParameterByIndex(int32 index) const
{
    if (index < 0 || static_cast<size_t>(index) >= params.size())
        return nullptr;
    return params[static_cast<size_t>(index)].get();
}

void ParameterContainer::removeAll()
{
    indexOfId.clear();
    params.clear();
}

} // namespace Vst
} // namespace Steinberg
