#include "vstgui/win32/gdiplusbitmap.h"

#include "vstgui/imagebounds.h"
#include "vstgui/win32/win32resources.h"

#include <windows.h>

#include <gdiplus.h>
#include <shlwapi.h>

#include <new>
#include <vector>

namespace VSTGUI
{

namespace
{

// Users of GDI+ on the user-interface thread, and the token of the session.
int gdiplusUsers = 0;
ULONG_PTR gdiplusToken = 0;

} // namespace

bool acquireGdiplus()
{
    if (gdiplusUsers == 0)
    {
        Gdiplus::GdiplusStartupInput input;
        if (Gdiplus::GdiplusStartup(&gdiplusToken, &input, nullptr) != Gdiplus::Ok)
            return false;
    }
    ++gdiplusUsers;
    return true;
}

void releaseGdiplus()
{
    if (gdiplusUsers > 0 && --gdiplusUsers == 0)
        Gdiplus::GdiplusShutdown(gdiplusToken);
}

std::unique_ptr<GdiplusBitmap> GdiplusBitmap::decode(const unsigned char* data, std::size_t size)
{
    if (data == nullptr || size == 0 || size > 0x7FFFFFFF || !declaredSizeFits(data, size) ||
        !acquireGdiplus())
        return nullptr;
    Gdiplus::Bitmap* decoded = nullptr;
    if (IStream* stream = ::SHCreateMemStream(data, static_cast<UINT>(size)))
    {
        decoded = Gdiplus::Bitmap::FromStream(stream);
        stream->Release();
    }
    if (decoded != nullptr && decoded->GetLastStatus() != Gdiplus::Ok)
    {
        delete decoded;
        decoded = nullptr;
    }
    std::unique_ptr<GdiplusBitmap> bitmap(
        decoded != nullptr ? new (std::nothrow) GdiplusBitmap(decoded) : nullptr);
    if (!bitmap)
    {
        delete decoded;
        releaseGdiplus();
    }
    return bitmap;
}

GdiplusBitmap::~GdiplusBitmap()
{
    delete bitmap;
    releaseGdiplus();
}

CCoord GdiplusBitmap::getWidth() const
{
    return static_cast<CCoord>(bitmap->GetWidth());
}

CCoord GdiplusBitmap::getHeight() const
{
    return static_cast<CCoord>(bitmap->GetHeight());
}

std::unique_ptr<IPlatformBitmap> IPlatformBitmap::createFromResource(const char* name)
{
    std::vector<unsigned char> bytes;
    if (!readResource(name, bytes))
        return nullptr;
    return GdiplusBitmap::decode(bytes.data(), bytes.size());
}

} // namespace VSTGUI
