#include "vstgui/cairo/cairoframeimage.h"

#include "vstgui/cairo/cairodrawcontext.h"

namespace VSTGUI
{

cairo_surface_t* drawFrameImage(CFrame& frame, double scale)
{
    if (frame.getViewSize().isEmpty())
        return nullptr;
    cairo_surface_t* surface = cairo_image_surface_create(
        CAIRO_FORMAT_ARGB32, static_cast<int>(scaledLength(frame.getWidth(), scale)),
        static_cast<int>(scaledLength(frame.getHeight(), scale)));
    cairo_t* cr = cairo_create(surface);
    CairoDrawContext context(cr, scale);
    frame.drawRect(&context, frame.getViewSize());
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
    {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    return surface;
}

} // namespace VSTGUI
