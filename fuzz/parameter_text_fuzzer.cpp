// Any UTF-16 text, terminated or not, read as the value of each parameter
// through getParamValueByString. An unterminated text is a whole String128
// in an allocation of exactly 128 units, so reading past it is caught. A text
// that is read gives Drive a value in 0..1 and HQ and BW exactly 0 or 1; the
// value then shows as a text that ends within its 128 units.
#include "controller/qtz_controller.h"

#include "base/smartpointer.h"
#include "base/ustring.h"
#include "fuzz_input.h"
#include "hosting/hostapplication.h"
#include "parameter_ids.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{

void check(bool condition)
{
    if (!condition)
        std::abort();
}

struct Instance
{
    Instance() { check(controller->initialize(host->unknownCast()) == kResultOk); }
    IPtr<Hosting::HostApplication> host = owned(new Hosting::HostApplication);
    IPtr<QTZ_Controller> object = owned(new QTZ_Controller);
    FUnknownPtr<IEditController> controller{object->unknownCast()};
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    // Reading a text changes nothing in the controller, so one serves every input.
    static Instance instance;
    IEditController& controller = *instance.controller;

    ferrovane::fuzz::FuzzInput input(data, size);
    const bool terminated = input.flag();
    std::size_t units = input.remaining() / 2;
    if (!terminated)
        units = kString128Units;
    const std::size_t allocated = terminated ? units + 1 : units;
    auto text = std::make_unique<char16[]>(allocated);
    for (std::size_t i = 0; i < units; ++i)
    {
        const char16 unit = input.take<char16>();
        // An unterminated text has no 0 unit anywhere.
        text[i] = terminated || unit != 0 ? unit : u' ';
    }
    if (terminated)
        text[units] = 0;

    for (int32 index = 0; index < controller.getParameterCount(); ++index)
    {
        ParameterInfo info{};
        check(controller.getParameterInfo(index, info) == kResultOk);
        ParamValue value = -1.0;
        const tresult result = controller.getParamValueByString(info.id, text.get(), value);
        if (result != kResultOk)
        {
            check(result == kResultFalse && value == -1.0);
            continue;
        }
        if (info.id == kDriveId)
            check(value >= 0.0 && value <= 1.0);
        else if (info.id != kBypassId)
            check(value == 0.0 || value == 1.0);
        String128 shown;
        std::fill(std::begin(shown), std::end(shown), u'#');
        check(controller.getParamStringByValue(info.id, value, shown) == kResultOk);
        check(strnlen16(shown, kString128Units) < kString128Units);
    }
    return 0;
}
