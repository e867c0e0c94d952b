#include "hosting/componenthandler.h"

namespace Steinberg::Vst::Hosting
{

tresult PLUGIN_API ComponentHandler::beginEdit(ParamID)
{
    return kResultOk;
}

tresult PLUGIN_API ComponentHandler::performEdit(ParamID, ParamValue)
{
    return kResultOk;
}

tresult PLUGIN_API ComponentHandler::endEdit(ParamID)
{
    return kResultOk;
}

tresult PLUGIN_API ComponentHandler::restartComponent(int32)
{
    return kResultOk;
}

} // namespace Steinberg::Vst::Hosting
