#include "controller/switch_text.h"

#include "base/ustring.h"

namespace ferrovane
{

using namespace Steinberg;
using namespace Steinberg::Vst;

void switchToString(ParamValue normValue, String128 string)
{
    if (string != nullptr)
        widenAscii(string, kString128Units, normValue >= 0.5 ? "on" : "off");
}

bool switchFromString(const TChar* string, ParamValue& normValue)
{
    if (isSameText(string, "on"))
    {
        normValue = 1.0;
        return true;
    }
    if (isSameText(string, "off"))
    {
        normValue = 0.0;
        return true;
    }
    return false;
}

} // namespace ferrovane
