#include "vstgui/imagebounds.h"
#include "vstgui/platform/iplatformbitmap.h"
#include "vstgui/platform/resourcelookup.h"

#include <vector>

namespace VSTGUI
{

bool IPlatformBitmap::resourceMayDecode(const char* name)
{
    std::vector<unsigned char> bytes;
    return readResource(name, bytes, kDeclaredSizeEnd) &&
           declaredSizeFits(bytes.data(), bytes.size());
}

unsigned long IPlatformBitmap::resourcesVersion()
{
    return resourceLookupVersion();
}

} // namespace VSTGUI
