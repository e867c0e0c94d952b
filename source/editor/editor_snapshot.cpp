#include "editor/editor_snapshot.h"

#include "editor/qtz_editor_view.h"
#include "vstgui/cairo/cairodrawcontext.h"
#include "vstgui/cframe.h"

#include <new>

namespace ferrovane
{

cairo_surface_t* drawEditorSnapshot(Steinberg::Vst::EditController* controller, int scale)
{
    if (controller == nullptr || scale < 1)
        return nullptr;
    Steinberg::IPtr<Steinberg::Vst::QTZ_EditorView> view;
    try
    {
        view = Steinberg::owned(new Steinberg::Vst::QTZ_EditorView(controller));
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
        surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32,
                                             static_cast<int>(frame->getWidth()) * scale,
                                             static_cast<int>(frame->getHeight()) * scale);
        cairo_t* cr = cairo_create(surface);
        cairo_scale(cr, scale, scale);
        VSTGUI::CairoDrawContext context(cr);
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
