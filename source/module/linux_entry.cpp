// The Linux entry and exit points, in place of Windows' InitDll and ExitDll.
// Like those they keep no call count: every ModuleEntry records the module
// again, and ModuleExit has nothing to undo.
#include "module/bundle_resources.h"
#include "pluginterfaces/base/ftypes.h"
#include "vstgui/linux/linuxresources.h"
#include "vstgui/linux/residentlibraries.h"

extern "C"
{

    // The resources are needed by the editor only, so a library outside a bundle
    // still loads: its resources folder is then empty, and the editor's
    // images measure 0 x 0.
    SMTG_EXPORT_SYMBOL bool ModuleEntry(void* sharedLibraryHandle)
    {
        ferrovane::bundle_resources::recordModule(sharedLibraryHandle);
        VSTGUI::keepBackEndLoaded();
        VSTGUI::setResourcesFolder(ferrovane::bundle_resources::getResourcesFolder());
        return true;
    }

    SMTG_EXPORT_SYMBOL bool ModuleExit()
    {
        return true;
    }

} // extern "C"
