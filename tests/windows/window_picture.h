// Test support for the Windows tests: a window's pixels read back as the
// window manager holds them (also under Wine).
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

namespace win32test
{

// Pixels as 0xAARRGGBB, rows from the top.
struct Picture
{
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    std::uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
};

// The client area of `window`; empty when there is none to read.
Picture captureWindow(HWND window);

} // namespace win32test
