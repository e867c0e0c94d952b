// The window classes that the toolkit registers for its module: registered
// while one of their windows exists, unregistered after the last one goes,
// so that no class outlives the module's window procedure.
#pragma once

#include <windows.h>

namespace VSTGUI
{

class Win32WindowClass
{
public:
    Win32WindowClass(const wchar_t* name, WNDPROC procedure)
        : name(name)
        , procedure(procedure)
    {
    }

    // The class, registered if no window of it exists yet; false when
    // registration fails. Every successful acquire needs one release.
    bool acquire();
    void release();
    const wchar_t* getName() const { return name; }
    HINSTANCE getInstance() const;

private:
    const wchar_t* name;
    WNDPROC procedure;
    int users = 0;
};

} // namespace VSTGUI
