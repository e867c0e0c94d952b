#include "editor/editor_snapshot.h"

#include "editor/qtz_editor_view.h"
#include "vstgui/cairo/cairodrawcontext.h"
#include "vstgui/cframe.h"

#include <new>

namespace ferrovane
{

using Steinberg::Vst::QTZ_EditorView;
using Steinberg::Vst::VSTGUIEditor;

cairo_surface_t* drawEditorSnapshot(Steinberg::Vst::EditController* controller, double scale)
{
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
    cairo_surface_t* surface = nullptr;
    if (frame != nullptr && !frame->getViewSize().isEmpty())
    {
        surface = cairo_image_surface_create(
            CAIRO_FORMAT_ARGB32, static_cast<int>(VSTGUI::scaledLength(frame->getWidth(), scale)),
            static_cast<int>(VSTGUI::scaledLength(frame->getHeight(), scale)));
        cairo_t* cr = cairo_create(surface);
        // Drawn from the images made for the scale, as a window at that scale shows it.
        VSTGUI::CairoDrawContext context(cr, scale);
        frame->drawRect(&context, frame->getViewSize());
        cairo_destroy(cr);
        cairo_surface_flush(surface);
        if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
        {
            cairo_surface_destroy(surface);
            surface = nullptr;
        }
    }
    view->close();
    return surface;
}

} // namespace ferrovane
