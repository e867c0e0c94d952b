// The platform functions where the toolkit has no back end yet: a frame gets
// no window and a bitmap no pixels, so an editor opens, follows its values
// and closes, showing nothing.
#include "vstgui/platform/iplatformbitmap.h"
#include "vstgui/platform/iplatformframe.h"

namespace VSTGUI
{

std::unique_ptr<IPlatformBitmap> IPlatformBitmap::createFromResource(const char*)
{
    return nullptr;
}

std::unique_ptr<IPlatformFrame> IPlatformFrame::create(CFrame*, const CRect&, void*,
                                                       IPlatformRunLoop*)
{
    return nullptr;
}

} // namespace VSTGUI
