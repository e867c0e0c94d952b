#include "hosting/plugframe.h"

namespace Steinberg::Vst::Hosting
{

PlugFrame::PlugFrame(Linux::IRunLoop* loop)
    : runLoop(loop)
{
}

void PlugFrame::setResizeParent(std::function<void(int32, int32)> resize)
{
    resizeParent = std::move(resize);
}

tresult PLUGIN_API PlugFrame::resizeView(IPlugView* view, ViewRect* newSize)
{
    if (view == nullptr || newSize == nullptr)
        return kInvalidArgument;
    resizeRequests.push_back(*newSize);
    if (resizeParent)
        resizeParent(newSize->getWidth(), newSize->getHeight());
    return view->onSize(newSize);
}

tresult PLUGIN_API PlugFrame::queryInterface(const TUID _iid, void** obj)
{
    if (obj == nullptr)
        return kInvalidArgument;
    QUERY_INTERFACE(_iid, obj, IPlugFrame::iid, IPlugFrame)
    if (runLoop && iidEqual(_iid, Linux::IRunLoop::iid))
        return runLoop->queryInterface(_iid, obj);
    return FObject::queryInterface(_iid, obj);
}

} // namespace Steinberg::Vst::Hosting
