#include "vstgui/cview.h"

#include "vstgui/cframe.h"

namespace VSTGUI
{

CView::CView(const CRect& r)
    : size(r)
{
}

void CView::draw(CDrawContext*)
{
    setDirty(false);
}

CMouseEventResult CView::onMouseDown(CPoint&, const long&)
{
    return kMouseEventNotImplemented;
}

CMouseEventResult CView::onMouseUp(CPoint&, const long&)
{
    return kMouseEventNotImplemented;
}

CMouseEventResult CView::onMouseMoved(CPoint&, const long&)
{
    return kMouseEventNotImplemented;
}

bool CView::onWheel(const CPoint&, const float&, const long&)
{
    return false;
}

long CView::onKeyDown(long)
{
    return -1;
}

long CView::onKeyUp(long)
{
    return -1;
}

void CView::invalid()
{
    if (frame != nullptr)
        frame->invalidRect(size);
}

} // namespace VSTGUI
