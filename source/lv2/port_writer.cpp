#include "lv2/port_writer.h"

#include "lv2/lv2_ports.h"

namespace ferrovane::lv2
{

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{
// The format of a plain float written to a control port.
constexpr uint32_t kFloatProtocol = 0;
} // namespace

PortWriter::PortWriter(LV2UI_Write_Function write, LV2UI_Controller controller,
                       const LV2UI_Touch* touch)
    : write(write)
    , controller(controller)
    , touch(touch)
{
}

tresult PortWriter::touchPort(ParamID id, bool grabbed)
{
    const ControlPort* port = controlPortFor(id);
    if (port == nullptr)
        return kInvalidArgument;
    if (touch != nullptr && touch->touch != nullptr)
        touch->touch(touch->handle, port->index, grabbed);
    return kResultOk;
}

tresult PLUGIN_API PortWriter::beginEdit(ParamID id)
{
    return touchPort(id, true);
}

tresult PLUGIN_API PortWriter::performEdit(ParamID id, ParamValue valueNormalized)
{
    const ControlPort* port = controlPortFor(id);
    if (port == nullptr)
        return kInvalidArgument;
    const float value = portFromNormalized(*port, valueNormalized);
    if (write != nullptr)
        write(controller, port->index, sizeof value, kFloatProtocol, &value);
    return kResultOk;
}

tresult PLUGIN_API PortWriter::endEdit(ParamID id)
{
    return touchPort(id, false);
}

tresult PLUGIN_API PortWriter::restartComponent(int32)
{
    return kNotImplemented;
}

} // namespace ferrovane::lv2
