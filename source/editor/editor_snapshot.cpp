/*
 * Opens a temporary editor view without a parent, draws its frame into a cairo surface at the
 * given scale, then closes the view.
 */
#include "editor/editor_snapshot.h"

#include "editor/qtz_editor_view.h"
#include "vstgui/cairo/cairoframeimage.h"

#include <new>

namespace ferrovane
{

using Steinberg::Vst::QTZ_EditorView;
using Steinberg::Vst::VSTGUIEditor;

cairo_surface_t* drawEditorSnapshot(Steinberg::Vst::EditController* controller, double scale)
{
    // Negating the range test also turns away a NaN scale, since both comparisons are then false.
    if (controller == nullptr ||
        !(scale >= VSTGUIEditor::kMinScaleFactor && scale <= VSTGUIEditor::kMaxScaleFactor))
        return nullptr;
    Steinberg::IPtr<QTZ_EditorView> view;
    try
    {
        view = Steinberg::owned(new QTZ_EditorView(controller));
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
    // Without a parent the frame has no window.
    if (!view->open(nullptr))
        return nullptr;
    VSTGUI::CFrame* frame = view->getFrame();
    cairo_surface_t* surface = frame != nullptr ? VSTGUI::drawFrameImage(*frame, scale) : nullptr;
    // Drawing comes first, because closing drops the view's reference to the frame.
    view->close();
    return surface;
}

} // namespace ferrovane
