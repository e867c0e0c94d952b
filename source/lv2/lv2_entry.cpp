// The two entry points of the LV2 bundle's library: the plug-ins and the UI.
// Hosts call one of them first after loading the library, so both pin the
// drawing back end's libraries, which the library brings along even where
// only the plug-ins are used.
#include "lv2/lv2_plugin.h"
#include "lv2/lv2_ui.h"
#include "vstgui/linux/residentlibraries.h"

extern "C"
{

    LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor(uint32_t index)
    {
        VSTGUI::keepBackEndLoaded();
        return ferrovane::lv2::pluginDescriptor(index);
    }

    LV2_SYMBOL_EXPORT const LV2UI_Descriptor* lv2ui_descriptor(uint32_t index)
    {
        VSTGUI::keepBackEndLoaded();
        return ferrovane::lv2::uiDescriptor(index);
    }

} // extern "C"
