#include "hosting/windowcapture.h"

#include <cairo.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace Steinberg::Vst::Hosting
{

namespace
{

template <typename T>
std::unique_ptr<T, decltype(&std::free)> own(T* reply)
{
    return {reply, &std::free};
}

} // namespace

int channelDifference(std::uint32_t a, std::uint32_t b)
{
    int most = 0;
    for (int shift = 0; shift < 24; shift += 8)
        most = std::max(most, std::abs(static_cast<int>(a >> shift & 0xFF) -
                                       static_cast<int>(b >> shift & 0xFF)));
    return most;
}

WindowPixels captureWindow(xcb_connection_t* connection, xcb_window_t window)
{
    WindowPixels picture;
    auto geometry =
        own(xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
    if (!geometry || (geometry->depth != 24 && geometry->depth != 32))
        return picture;
    auto image =
        own(xcb_get_image_reply(connection,
                                xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0,
                                              geometry->width, geometry->height, ~0u),
                                nullptr));
    const size_t count = static_cast<size_t>(geometry->width) * geometry->height;
    // Depths 24 and 32 come as 32 bits a pixel, little-endian 0xAARRGGBB here.
    if (!image || static_cast<size_t>(xcb_get_image_data_length(image.get())) < count * 4)
        return picture;
    picture.width = geometry->width;
    picture.height = geometry->height;
    picture.pixels.resize(count);
    std::memcpy(picture.pixels.data(), xcb_get_image_data(image.get()), count * 4);
    for (std::uint32_t& pixel : picture.pixels)
        pixel &= 0xFFFFFF;
    return picture;
}

bool writePng(const WindowPixels& picture, const std::string& path)
{
    if (picture.width <= 0 || picture.height <= 0)
        return false;
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, picture.width, picture.height);
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < picture.height; ++y)
        std::memcpy(data + static_cast<size_t>(y) * stride,
                    picture.pixels.data() + static_cast<size_t>(y) * picture.width,
                    static_cast<size_t>(picture.width) * 4);
    cairo_surface_mark_dirty(surface);
    const bool written = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return written;
}

} // namespace Steinberg::Vst::Hosting
