#include "window_picture.h"

namespace win32test
{

Picture captureWindow(HWND window)
{
    Picture picture;
    RECT client{};
    if (window == nullptr || !::GetClientRect(window, &client))
        return picture;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = client.right;
    info.bmiHeader.biHeight = -client.bottom;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC windowDc = ::GetDC(window);
    HDC memoryDc = ::CreateCompatibleDC(windowDc);
    HBITMAP dib = ::CreateDIBSection(windowDc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = ::SelectObject(memoryDc, dib);
    if (::BitBlt(memoryDc, 0, 0, client.right, client.bottom, windowDc, 0, 0, SRCCOPY))
    {
        picture.width = client.right;
        picture.height = client.bottom;
        const auto* first = static_cast<const std::uint32_t*>(bits);
        picture.pixels.assign(first, first + client.right * client.bottom);
    }
    ::SelectObject(memoryDc, old);
    ::DeleteObject(dib);
    ::DeleteDC(memoryDc);
    ::ReleaseDC(window, windowDc);
    return picture;
}

} // namespace win32test
