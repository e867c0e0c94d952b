#include "controller/drive_parameter.h"

#include "base/ustring.h"
#include "controller/parameter_description.h"
#include "drive_text_scale.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace Steinberg::Vst
{

namespace
{
constexpr int kDecimals = 2;
} // namespace

DriveParameter::DriveParameter(int32 flags, int32 id)
{
    info = ferrovane::describeParameter(ferrovane::kDriveParameter, flags, id);
    setNormalized(info.defaultNormalizedValue);
}

void DriveParameter::toString(ParamValue normValue, String128 string) const
{
    shownToString(ferrovane::driveTextFromNormalized(normValue), string);
}

void DriveParameter::shownToString(double shown, String128 string)
{
    if (string == nullptr)
        return;
    // to_chars writes what "%.2f" writes in the C locale, whatever locale the
    // host has set, and reports a text that does not fit instead of cutting it.
    char text[kString128Units];
    char* const last = text + kString128Units - 1;
    std::to_chars_result written{text, std::errc()};
    if (std::isnan(shown))
    {
        written.ptr = std::copy_n("nan", 3, text);
    }
    else
    {
        written = std::to_chars(text, last, shown, std::chars_format::fixed, kDecimals);
        if (written.ec != std::errc())
            written = std::to_chars(text, last, shown, std::chars_format::scientific, kDecimals);
    }
    *written.ptr = 0;
    widenAscii(string, kString128Units, text);
}

bool DriveParameter::fromString(const TChar* string, ParamValue& normValue) const
{
    double shown = 0.0;
    if (!shownFromString(string, shown))
        return false;
    normValue = ferrovane::normalizedFromDriveText(shown);
    return true;
}

bool DriveParameter::shownFromString(const TChar* string, double& shown) const
{
    double read = 0.0;
    if (!Parameter::fromString(string, read))
        return false;
    shown = ferrovane::heldToDriveText(read);
    return true;
}

} // namespace Steinberg::Vst
