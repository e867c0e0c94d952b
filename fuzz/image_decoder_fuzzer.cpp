// Any bytes as an image file in the bundle's resources, which anyone can
// replace: the toolkit's decoding as the editor loads an image (PNG or
// Windows bitmap, told apart by the signature), then the decoded image drawn.
// Checked: nothing crashes, leaks or reads outside the bytes; a decoded image
// has a size within the bounds; the bitmap decoder's pixels match its size.
#include "fuzz_check.h"
#include "vstgui/bmpdecoder.h"
#include "vstgui/cairo/cairobitmap.h"
#include "vstgui/imagebounds.h"

#include <cairo.h>

#include <cstdint>

namespace
{

// The editor's largest picture: its 3087-pixel knob strip and 169-pixel
// background at a display scale of 3.
constexpr VSTGUI::ImageBounds kBounds{3 * 169, 3 * 3087};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    using namespace VSTGUI;
    setLargestImage(kBounds);
    if (std::unique_ptr<CairoBitmap> bitmap = CairoBitmap::decode(data, size))
    {
        FUZZ_CHECK(bitmap->getWidth() >= 1 && bitmap->getWidth() <= kBounds.width);
        FUZZ_CHECK(bitmap->getHeight() >= 1 && bitmap->getHeight() <= kBounds.height);
        cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8);
        cairo_t* context = cairo_create(target);
        cairo_set_source_surface(context, bitmap->getSurface(), -1.0, -1.0);
        cairo_paint(context);
        cairo_destroy(context);
        cairo_surface_destroy(target);
    }
    DecodedImage image;
    if (decodeBmp(data, size, image))
    {
        FUZZ_CHECK(image.width >= 1 && image.width <= kMaxBmpSide);
        FUZZ_CHECK(image.height >= 1 && image.height <= kMaxBmpSide);
        FUZZ_CHECK(image.pixels.size() ==
                   static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height));
    }
    return 0;
}
