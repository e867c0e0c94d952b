#include "vstgui/win32/win32windowclass.h"

#include "vstgui/win32/win32resources.h"

namespace VSTGUI
{

HINSTANCE Win32WindowClass::getInstance() const
{
    // Before the module has handed its handle over, the process's own.
    auto* instance = static_cast<HINSTANCE>(getInstanceHandle());
    return instance != nullptr ? instance : ::GetModuleHandleW(nullptr);
}

bool Win32WindowClass::acquire()
{
    if (users == 0)
    {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = procedure;
        windowClass.hInstance = getInstance();
        windowClass.hCursor = ::LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
        windowClass.lpszClassName = name;
        if (::RegisterClassExW(&windowClass) == 0)
            return false;
    }
    ++users;
    return true;
}

void Win32WindowClass::release()
{
    if (users > 0 && --users == 0)
        ::UnregisterClassW(name, getInstance());
}

} // namespace VSTGUI
