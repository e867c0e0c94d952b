#include "hosting/windowcapture.h"

#include <png.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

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
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.pixels.size() != static_cast<size_t>(picture.width) * picture.height)
        return false;
    std::vector<unsigned char> rows;
    try
    {
        rows.resize(picture.pixels.size() * 3);
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
    for (size_t i = 0; i < picture.pixels.size(); ++i)
    {
        const std::uint32_t pixel = picture.pixels[i];
        rows[3 * i] = static_cast<unsigned char>(pixel >> 16);
        rows[3 * i + 1] = static_cast<unsigned char>(pixel >> 8);
        rows[3 * i + 2] = static_cast<unsigned char>(pixel);
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.width);
    image.height = static_cast<png_uint_32>(picture.height);
    image.format = PNG_FORMAT_RGB;
    // A few per cent larger than at full effort, in a third of the time (the
    // largest part of a screenshot's own work).
    image.flags = PNG_IMAGE_FLAG_FAST;
    // It checks the flush and the close, and removes a file it did not finish.
    const bool written =
        png_image_write_to_file(&image, path.c_str(), 0, rows.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return written;
}

} // namespace Steinberg::Vst::Hosting
