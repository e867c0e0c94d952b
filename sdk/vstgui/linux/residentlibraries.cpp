#include "vstgui/linux/residentlibraries.h"

#include <dlfcn.h>

namespace VSTGUI
{

void keepBackEndLoaded()
{
    // The handle is never closed: the library stays for the process's life.
    ::dlopen("libpixman-1.so.0", RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
}

} // namespace VSTGUI
