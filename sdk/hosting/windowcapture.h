// The pixels that an X window shows, read back from the server, and saved
// as a PNG picture.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Steinberg::Vst::Hosting
{

struct WindowPixels
{
    int width = 0;
    int height = 0;
    // Row by row from the top, each pixel 0xRRGGBB.
    std::vector<std::uint32_t> pixels;

    std::uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// The window's whole area; empty when the window cannot be read (not
// mapped, gone, or of a depth other than 24 or 32 bits).
WindowPixels captureWindow(xcb_connection_t* connection, xcb_window_t window);

// How far two 0xRRGGBB pixels lie apart: the largest difference of one channel.
int channelDifference(std::uint32_t a, std::uint32_t b);

// False when the file cannot be written.
bool writePng(const WindowPixels& picture, const std::string& path);

} // namespace Steinberg::Vst::Hosting
