// Any bytes as the component state and the controller state of a
// QTZ_Controller: setComponentState and setState, then every parameter's text
// and the message text read back. Texts end within their 128 units, the
// Drive, HQ and BW texts read back as the values they show, and getState
// writes back the text that setState read.
#include "controller/qtz_controller.h"

#include "base/smartpointer.h"
#include "base/ustring.h"
#include "component/component_state.h"
#include "fuzz_input.h"
#include "hosting/hostapplication.h"
#include "parameter_ids.h"
#include "support/faulty_stream.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{

constexpr std::size_t kControllerStateSize = 1 + 2 * kString128Units;

void check(bool condition)
{
    if (!condition)
        std::abort();
}

IPtr<Hosting::FaultyStream> streamOf(std::vector<uint8> bytes, bool readsSucceedPastEnd)
{
    return owned(
        new Hosting::FaultyStream({.readsSucceedPastEnd = readsSucceedPastEnd}, std::move(bytes)));
}

void checkTexts(IEditController& controller)
{
    const int32 count = controller.getParameterCount();
    check(count == 4);
    for (int32 index = 0; index < count; ++index)
    {
        ParameterInfo info{};
        check(controller.getParameterInfo(index, info) == kResultOk);
        check(strnlen16(info.title, kString128Units) < kString128Units);
        const ParamValue value = controller.getParamNormalized(info.id);
        check(value >= 0.0 && value <= 1.0);

        String128 text;
        std::fill(std::begin(text), std::end(text), u'#');
        check(controller.getParamStringByValue(info.id, value, text) == kResultOk);
        check(strnlen16(text, kString128Units) < kString128Units);
        if (info.id == kBypassId)
            continue; // "On" and "Off" hold no number to read back.
        ParamValue readBack = -1.0;
        check(controller.getParamValueByString(info.id, text, readBack) == kResultOk);
        // Two decimals of a 36 dB span.
        check(std::fabs(readBack - value) <= (info.id == kDriveId ? 0.0002 : 0.0));
    }
}

// The Drive the controller reads from a component state: bytes missing from
// a stream that claims reads past its end read as zeros.
float storedDrive(const std::vector<uint8>& state)
{
    ferrovane::ComponentStateBytes padded{};
    std::copy_n(state.begin(), std::min(state.size(), padded.size()), padded.begin());
    return ferrovane::decodeComponentState(padded).drive;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    ferrovane::fuzz::FuzzInput input(data, size);
    const bool componentPastEnd = input.flag();
    const bool controllerPastEnd = input.flag();
    const std::vector<uint8> componentState = input.bytes(input.take<uint8_t>());
    const std::vector<uint8> controllerState = input.bytes(2 * kControllerStateSize);

    IPtr<Hosting::HostApplication> host = owned(new Hosting::HostApplication);
    IPtr<QTZ_Controller> object = owned(new QTZ_Controller);
    FUnknownPtr<IEditController> controller(object->unknownCast());
    check(controller->initialize(host->unknownCast()) == kResultOk);

    const tresult mirrored =
        controller->setComponentState(streamOf(componentState, componentPastEnd));
    const bool driveRead = componentState.size() >= 4 || componentPastEnd;
    check(mirrored ==
          (driveRead && std::isfinite(storedDrive(componentState)) ? kResultOk : kResultFalse));
    const tresult restored = controller->setState(streamOf(controllerState, controllerPastEnd));
    checkTexts(*controller);

    IPtr<Hosting::MemoryStream> saved = owned(new Hosting::MemoryStream);
    check(controller->getState(saved) == kResultOk);
    const std::vector<uint8>& written = saved->getData();
    check(written.size() == kControllerStateSize && written[0] == 0);
    if (restored == kResultOk && controllerState.size() >= kControllerStateSize)
    {
        const bool bigEndian = controllerState[0] != 0;
        for (std::size_t i = 1; i < kControllerStateSize; i += 2)
        {
            check(written[i] == controllerState[bigEndian ? i + 1 : i]);
            check(written[i + 1] == controllerState[bigEndian ? i : i + 1]);
        }
    }
    else if (restored == kResultOk)
    {
        check(controllerPastEnd);
    }

    check(controller->terminate() == kResultOk);
    return 0;
}
