#include "vstgui/ccontrol.h"

#include "vstgui/cbitmap.h"
#include "vstgui/ccontrollistener.h"
#include "vstgui/cframe.h"
#include "vstgui/vstguieditorinterface.h"

namespace VSTGUI
{

CControl::CControl(const CRect& r, CControlListener* l, long t, CBitmap* bitmap)
    : CView(r)
    , listener(l)
    , tag(t)
    , background(bitmap)
{
    if (background != nullptr)
        background->remember();
}

CControl::~CControl()
{
    if (background != nullptr)
        background->forget();
}

void CControl::bounceValue()
{
    if (value > vmax)
        value = vmax;
    else if (value < vmin)
        value = vmin;
}

void CControl::beginEdit()
{
    if (editDepth++ > 0)
        return;
    if (listener != nullptr)
        listener->controlBeginEdit(this);
    if (frame != nullptr && frame->getEditor() != nullptr)
        frame->getEditor()->beginEdit(tag);
}

void CControl::endEdit()
{
    if (editDepth == 0 || --editDepth > 0)
        return;
    if (frame != nullptr && frame->getEditor() != nullptr)
        frame->getEditor()->endEdit(tag);
    if (listener != nullptr)
        listener->controlEndEdit(this);
}

bool CControl::checkDefaultValue(long button)
{
    if (button != (kControl | kLButton))
        return false;
    beginEdit();
    value = defaultValue;
    if (isDirty() && listener != nullptr)
        listener->valueChanged(this);
    endEdit();
    return true;
}

bool CControl::isDirty() const
{
    return oldValue != value || CView::isDirty();
}

void CControl::setDirty(bool v)
{
    CView::setDirty(v);
    if (!v)
        oldValue = value;
}

} // namespace VSTGUI
