#include "vstgui/cbaseobject.h"

namespace VSTGUI
{

void CBaseObject::forget()
{
    if (--nbReference == 0)
        delete this;
}

CMessageResult CBaseObject::notify(CBaseObject*, const char*)
{
    return kMessageUnknown;
}

} // namespace VSTGUI
