// CPluginView: the base of an editor's IPlugView. It keeps the view's
// rectangle, the host's IPlugFrame and the parent window while attached; a
// derived view says which platform types it supports and does its
// window work in attachedToParent and removedFromParent.
#pragma once

#include "base/fobject.h"
#include "base/smartpointer.h"
#include "pluginterfaces/gui/iplugview.h"

namespace Steinberg
{

class CPluginView : public FObject, public IPlugView
{
public:
    explicit CPluginView(const ViewRect* rect = nullptr);

    const ViewRect& getRect() const { return rect; }
    void setRect(const ViewRect& r) { rect = r; }
    bool isAttached() const { return systemWindow != nullptr; }
    void* getSystemWindow() const { return systemWindow; }
    IPlugFrame* getPlugFrame() const { return plugFrame.get(); }

    // Called once the parent is stored, and before it is forgotten.
    virtual void attachedToParent() {}
    virtual void removedFromParent() {}

    // No platform is supported by the base (kInvalidArgument).
    tresult PLUGIN_API isPlatformTypeSupported(FIDString type) override;
    // kInvalidArgument for a null parent or type, kResultFalse for an
    // unsupported type or a view that is already attached.
    tresult PLUGIN_API attached(void* parent, FIDString type) override;
    // kResultFalse when the view is not attached.
    tresult PLUGIN_API removed() override;
    tresult PLUGIN_API onWheel(float distance) override;
    tresult PLUGIN_API onKeyDown(char16 key, int16 keyCode, int16 modifiers) override;
    tresult PLUGIN_API onKeyUp(char16 key, int16 keyCode, int16 modifiers) override;
    tresult PLUGIN_API getSize(ViewRect* size) override;
    tresult PLUGIN_API onSize(ViewRect* newSize) override;
    tresult PLUGIN_API onFocus(TBool state) override;
    // Holds a reference to the frame until another frame (or null) is set.
    tresult PLUGIN_API setFrame(IPlugFrame* frame) override;
    tresult PLUGIN_API canResize() override;
    tresult PLUGIN_API checkSizeConstraint(ViewRect* rect) override;

    FUNKNOWN_METHODS(IPlugView, FObject)

protected:
    ViewRect rect;
    void* systemWindow = nullptr;
    IPtr<IPlugFrame> plugFrame;
};

} // namespace Steinberg
