#include "vst/editorview.h"

#include "vst/editcontroller.h"

namespace Steinberg
{
namespace Vst
{

EditorView::EditorView(EditController* owner, const ViewRect* size)
    : CPluginView(size)
    , controller(owner)
{
}

EditorView::~EditorView()
{
    if (isAttached() && controller)
        controller->editorRemoved(this);
}

tresult PLUGIN_API EditorView::attached(void* parent, FIDString type)
{
    const tresult result = CPluginView::attached(parent, type);
    if (result == kResultOk && controller)
        controller->editorAttached(this);
    return result;
}

tresult PLUGIN_API EditorView::removed()
{
    if (isAttached() && controller)
        controller->editorRemoved(this);
    return CPluginView::removed();
}

} // namespace Vst
} // namespace Steinberg
