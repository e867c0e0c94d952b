// Libraries of the drawing back end that stay loaded after the plug-in
// module is unloaded. cairo's pixel library (pixman) allocates its tables
// when it is loaded and never frees them: unloaded with the module, it
// would lose them each time a host loads the module again.
#pragma once

namespace VSTGUI
{

// Called when the module is loaded; pins what is already loaded, loads nothing.
void keepBackEndLoaded();

} // namespace VSTGUI
