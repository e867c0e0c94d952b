#include "vstgui/cframe.h"

#include "vstgui/cbitmap.h"
#include "vstgui/cdrawcontext.h"
#include "vstgui/cview.h"
#include "vstgui/platform/iplatformframe.h"
#include "vstgui/vstguieditorinterface.h"

#include <cmath>
#include <new>

namespace VSTGUI
{

CFrame::CFrame(const CRect& r, void* systemWindow, VSTGUIEditorInterface* e)
    : size(0, 0, r.width(), r.height())
    , editor(e)
{
    if (systemWindow != nullptr)
        platformFrame = IPlatformFrame::create(this, size, systemWindow,
                                               editor != nullptr ? editor->getRunLoop() : nullptr);
}

CFrame::~CFrame()
{
    // The window first: it must not call back into a half-destroyed frame.
    platformFrame.reset();
    for (CView* view : views)
        view->forget();
    if (background != nullptr)
        background->forget();
}

bool CFrame::addView(CView* view)
{
    if (view == nullptr)
        return false;
    try
    {
        views.push_back(view);
    }
    catch (const std::bad_alloc&)
    {
        view->forget();
        return false;
    }
    view->setFrame(this);
    invalidRect(view->getViewSize());
    return true;
}

void CFrame::setBackground(CBitmap* bitmap)
{
    if (bitmap != nullptr)
        bitmap->remember();
    if (background != nullptr)
        background->forget();
    background = bitmap;
    invalidRect(size);
}

void CFrame::setBackgroundColor(const CColor& color)
{
    backgroundColor = color;
    if (platformFrame)
        platformFrame->setBackgroundColor(color);
    invalidRect(size);
}

void CFrame::drawRect(CDrawContext* context, const CRect& updateRect)
{
    if (context == nullptr)
        return;
    context->setClipRect(updateRect);
    context->fillRect(updateRect, backgroundColor);
    if (background != nullptr)
        background->draw(context, CRect(0, 0, background->getWidth(), background->getHeight()));
    for (CView* view : views)
    {
        if (view->getViewSize().intersects(updateRect))
            view->draw(context);
    }
}

void CFrame::invalidRect(const CRect& rect)
{
    if (platformFrame)
        platformFrame->invalidRect(windowPixelsCovering(rect, scaleFactor));
}

void CFrame::idle()
{
    for (CView* view : views)
    {
        if (view->isDirty())
            invalidRect(view->getViewSize());
    }
    if (platformFrame)
        platformFrame->idle();
}

void CFrame::drawNow()
{
    if (platformFrame)
        platformFrame->drawNow();
}

CView* CFrame::viewAt(const CPoint& where) const
{
    // The view added last lies on top.
    for (auto it = views.rbegin(); it != views.rend(); ++it)
    {
        if ((*it)->hitTest(where))
            return *it;
    }
    return nullptr;
}

CMouseEventResult CFrame::onMouseDown(CPoint& where, const long& buttons)
{
    lastMouse = where;
    // A second button pressed during a drag belongs to the same drag.
    if (mouseDownView != nullptr)
        return mouseDownView->onMouseMoved(where, buttons);
    CView* view = viewAt(where);
    if (view == nullptr)
        return kMouseEventNotHandled;
    const CMouseEventResult result = view->onMouseDown(where, buttons);
    if (result == kMouseEventHandled)
        mouseDownView = view;
    return result;
}

CMouseEventResult CFrame::onMouseUp(CPoint& where, const long& buttons)
{
    lastMouse = where;
    CView* view = mouseDownView;
    if (view == nullptr)
        return kMouseEventNotHandled;
    mouseDownView = nullptr;
    return view->onMouseUp(where, buttons);
}

CMouseEventResult CFrame::onMouseMoved(CPoint& where, const long& buttons)
{
    lastMouse = where;
    if (mouseDownView == nullptr)
        return kMouseEventNotHandled;
    return mouseDownView->onMouseMoved(where, buttons);
}

bool CFrame::onWheel(const float& distance, const long& buttons)
{
    CView* view = viewAt(lastMouse);
    return view != nullptr && view->onWheel(lastMouse, distance, buttons);
}

long CFrame::onKeyDown(long key)
{
    CView* view = viewAt(lastMouse);
    return view != nullptr ? view->onKeyDown(key) : -1;
}

long CFrame::onKeyUp(long key)
{
    CView* view = viewAt(lastMouse);
    return view != nullptr ? view->onKeyUp(key) : -1;
}

void CFrame::setRunLoop(IPlatformRunLoop* runLoop)
{
    if (platformFrame)
        platformFrame->setRunLoop(runLoop);
}

bool CFrame::setSize(CCoord width, CCoord height)
{
    if (width < 0 || height < 0)
        return false;
    size = CRect(0, 0, width, height);
    if (platformFrame)
    {
        platformFrame->setSize(scaledLength(width, scaleFactor), scaledLength(height, scaleFactor));
        platformFrame->invalidRect(windowPixelsCovering(size, scaleFactor));
    }
    return true;
}

bool CFrame::setWindowSize(CCoord width, CCoord height)
{
    if (width < 0 || height < 0)
        return false;
    size = CRect(0, 0, std::lround(static_cast<double>(width) / scaleFactor),
                 std::lround(static_cast<double>(height) / scaleFactor));
    if (platformFrame)
    {
        platformFrame->setSize(width, height);
        platformFrame->invalidRect(CRect(0, 0, width, height));
    }
    return true;
}

bool CFrame::setScaleFactor(double factor)
{
    if (!(factor > 0.0) || !std::isfinite(factor))
        return false;
    scaleFactor = factor;
    return setSize(size.width(), size.height());
}

} // namespace VSTGUI
