#include "vst/pluginview.h"

namespace Steinberg
{

CPluginView::CPluginView(const ViewRect* r)
    : rect(r != nullptr ? *r : ViewRect())
{
}

tresult PLUGIN_API CPluginView::isPlatformTypeSupported(FIDString)
{
    return kInvalidArgument;
}

tresult PLUGIN_API CPluginView::attached(void* parent, FIDString type)
{
    if (parent == nullptr || type == nullptr)
        return kInvalidArgument;
    if (isAttached() || isPlatformTypeSupported(type) != kResultTrue)
        return kResultFalse;
    systemWindow = parent;
    attachedToParent();
    return kResultOk;
}

tresult PLUGIN_API CPluginView::removed()
{
    if (!isAttached())
        return kResultFalse;
    removedFromParent();
    systemWindow = nullptr;
    return kResultOk;
}

tresult PLUGIN_API CPluginView::onWheel(float)
{
    return kResultFalse;
}

tresult PLUGIN_API CPluginView::onKeyDown(char16, int16, int16)
{
    return kResultFalse;
}

tresult PLUGIN_API CPluginView::onKeyUp(char16, int16, int16)
{
    return kResultFalse;
}

tresult PLUGIN_API CPluginView::getSize(ViewRect* size)
{
    if (size == nullptr)
        return kInvalidArgument;
    *size = rect;
    return kResultTrue;
}

tresult PLUGIN_API CPluginView::onSize(ViewRect* newSize)
{
    if (newSize == nullptr)
        return kInvalidArgument;
    rect = *newSize;
    return kResultTrue;
}

tresult PLUGIN_API CPluginView::onFocus(TBool)
{
    return kResultFalse;
}

tresult PLUGIN_API CPluginView::setFrame(IPlugFrame* frame)
{
    plugFrame = frame;
    return kResultTrue;
}

tresult PLUGIN_API CPluginView::canResize()
{
    return kResultFalse;
}

tresult PLUGIN_API CPluginView::checkSizeConstraint(ViewRect* r)
{
    return r == nullptr ? kInvalidArgument : kResultFalse;
}

} // namespace Steinberg
