// The Windows entry and exit points. Windows tells the library its module
// instance handle when it attaches it to the process; InitDll hands that
// handle to the editor's toolkit, which loads the images from this DLL's
// resources through it. Neither InitDll nor ExitDll keeps a call count: every
// InitDll hands the handle on again, and ExitDll has nothing to undo.
#include "module/bundle_resources.h"
#include "vstgui/win32/win32resources.h"

#include <windows.h>

namespace
{

HINSTANCE moduleInstance = nullptr;

} // namespace

extern "C"
{

    BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
    {
        if (reason == DLL_PROCESS_ATTACH)
            moduleInstance = instance;
        return TRUE;
    }

    bool InitDll()
    {
        ferrovane::bundle_resources::recordModule(moduleInstance);
        VSTGUI::setInstanceHandle(moduleInstance);
        return true;
    }

    bool ExitDll()
    {
        return true;
    }

} // extern "C"
