// The entry point of the LV2 bundle's UI library. Hosts call it first after
// loading the library, so it pins the drawing back end's libraries, which
// the library brings along.
#include "lv2/lv2_ui.h"
#include "vstgui/linux/residentlibraries.h"

extern "C"
{

    LV2_SYMBOL_EXPORT const LV2UI_Descriptor* lv2ui_descriptor(uint32_t index)
    {
        VSTGUI::keepBackEndLoaded();
        return ferrovane::lv2::uiDescriptor(index);
    }

} // extern "C"
