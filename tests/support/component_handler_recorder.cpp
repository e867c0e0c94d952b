/*
 * Each callback appends one record holding just the values it was given; the remaining fields keep
 * their defaults, so tests can compare whole records with ==.
 */
#include "support/component_handler_recorder.h"

namespace Steinberg::Vst::Hosting
{

tresult PLUGIN_API ComponentHandlerRecorder::beginEdit(ParamID id)
{
    calls.push_back({HandlerCall::kBeginEdit, id});
    return kResultOk;
}

tresult PLUGIN_API ComponentHandlerRecorder::performEdit(ParamID id, ParamValue valueNormalized)
{
    calls.push_back({HandlerCall::kPerformEdit, id, valueNormalized});
    return kResultOk;
}

tresult PLUGIN_API ComponentHandlerRecorder::endEdit(ParamID id)
{
    calls.push_back({HandlerCall::kEndEdit, id});
    return kResultOk;
}

tresult PLUGIN_API ComponentHandlerRecorder::restartComponent(int32 flags)
{
    // The 0 and 0.0 are placeholders, needed to reach flags, the fourth member.
    calls.push_back({HandlerCall::kRestartComponent, 0, 0.0, flags});
    return kResultOk;
}

} // namespace Steinberg::Vst::Hosting
