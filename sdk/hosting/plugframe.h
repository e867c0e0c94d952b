// PlugFrame: the host's IPlugFrame for one editor view. It answers
// resizeView by resizing the parent window (when it has one) and calling
// the view's onSize, records each request, and hands out its run loop to
// a view that asks the frame for Linux::IRunLoop.
#pragma once

#include "base/fobject.h"
#include "base/smartpointer.h"
#include "pluginterfaces/gui/iplugview.h"

#include <functional>
#include <vector>

namespace Steinberg::Vst::Hosting
{

class PlugFrame : public FObject, public IPlugFrame
{
public:
    // `runLoop` may be null: the frame then offers none.
    explicit PlugFrame(Linux::IRunLoop* runLoop = nullptr);

    // Called with the new size before the view's onSize (the parent's resize).
    void setResizeParent(std::function<void(int32 width, int32 height)> resize);

    // kInvalidArgument for a null view or size.
    tresult PLUGIN_API resizeView(IPlugView* view, ViewRect* newSize) override;

    const std::vector<ViewRect>& getResizeRequests() const { return resizeRequests; }

    tresult PLUGIN_API queryInterface(const TUID _iid, void** obj) override;
    REFCOUNT_METHODS(FObject)

private:
    IPtr<Linux::IRunLoop> runLoop;
    std::function<void(int32, int32)> resizeParent;
    std::vector<ViewRect> resizeRequests;
};

} // namespace Steinberg::Vst::Hosting
