// CPluginView and EditorView through IPlugView: size, frame, attaching and
// removing, and what the controller is told.
#include "vst/editorview.h"

#include "base/smartpointer.h"
#include "vst/editcontroller.h"

#include <gtest/gtest.h>

#include <vector>

namespace Steinberg::Vst
{
namespace
{

class RecordingController : public EditController
{
public:
    void editorAttached(EditorView* view) override { attached.push_back(view); }
    void editorRemoved(EditorView* view) override { removed.push_back(view); }
    std::vector<EditorView*> attached;
    std::vector<EditorView*> removed;
};

// Supports X11 only; counts the window work it is asked to do.
class TestView : public EditorView
{
public:
    using EditorView::EditorView;
    tresult PLUGIN_API isPlatformTypeSupported(FIDString type) override
    {
        return type != nullptr && std::string(type) == kPlatformTypeX11EmbedWindowID
                   ? kResultTrue
                   : kInvalidArgument;
    }
    void attachedToParent() override { ++opened; }
    void removedFromParent() override { ++closed; }
    int opened = 0;
    int closed = 0;
};

class TestFrame : public FObject, public IPlugFrame
{
public:
    tresult PLUGIN_API resizeView(IPlugView*, ViewRect*) override { return kResultOk; }
    FUNKNOWN_METHODS(IPlugFrame, FObject)
};

void* const kParent = reinterpret_cast<void*>(0x1234);

class EditorViewTest : public ::testing::Test
{
protected:
    IPtr<RecordingController> controller = owned(new RecordingController);
};

TEST_F(EditorViewTest, AttachAndRemoveTellTheControllerOnce)
{
    TestView* view = new TestView(controller);
    IPlugView* plugView = view;
    EXPECT_EQ(plugView->attached(kParent, kPlatformTypeX11EmbedWindowID), kResultOk);
    EXPECT_EQ(view->opened, 1);
    EXPECT_EQ(view->getSystemWindow(), kParent);
    EXPECT_EQ(controller->attached, std::vector<EditorView*>{view});

    // Already attached: refused, nothing told.
    EXPECT_EQ(plugView->attached(kParent, kPlatformTypeX11EmbedWindowID), kResultFalse);
    EXPECT_EQ(controller->attached.size(), 1u);

    EXPECT_EQ(plugView->removed(), kResultOk);
    EXPECT_EQ(view->closed, 1);
    EXPECT_FALSE(view->isAttached());
    EXPECT_EQ(controller->removed, std::vector<EditorView*>{view});
    EXPECT_EQ(plugView->removed(), kResultFalse);
    EXPECT_EQ(controller->removed.size(), 1u);
    plugView->release();
    EXPECT_EQ(controller->removed.size(), 1u);
}

TEST_F(EditorViewTest, RefusedAttachTellsNobody)
{
    IPtr<TestView> view = owned(new TestView(controller));
    IPlugView* plugView = view;
    EXPECT_EQ(plugView->attached(nullptr, kPlatformTypeX11EmbedWindowID), kInvalidArgument);
    EXPECT_EQ(plugView->attached(kParent, nullptr), kInvalidArgument);
    EXPECT_EQ(plugView->attached(kParent, kPlatformTypeHWND), kResultFalse);
    EXPECT_EQ(plugView->isPlatformTypeSupported(kPlatformTypeHWND), kInvalidArgument);
    EXPECT_EQ(plugView->isPlatformTypeSupported(kPlatformTypeX11EmbedWindowID), kResultTrue);
    EXPECT_FALSE(view->isAttached());
    EXPECT_EQ(view->opened, 0);
    EXPECT_TRUE(controller->attached.empty());
}

TEST_F(EditorViewTest, ReleasedWhileAttachedIsReportedRemoved)
{
    TestView* view = new TestView(controller);
    ASSERT_EQ(view->attached(kParent, kPlatformTypeX11EmbedWindowID), kResultOk);
    EditorView* asEditor = view;
    view->release();
    EXPECT_EQ(controller->removed, std::vector<EditorView*>{asEditor});
}

TEST_F(EditorViewTest, ViewKeepsItsControllerAndFrameAlive)
{
    const uint32 before = controller->getRefCount();
    IPtr<TestFrame> frame = owned(new TestFrame);
    {
        IPtr<TestView> view = owned(new TestView(controller));
        EXPECT_EQ(view->getController(), controller.get());
        EXPECT_EQ(controller->getRefCount(), before + 1);
        EXPECT_EQ(view->setFrame(frame), kResultTrue);
        EXPECT_EQ(frame->getRefCount(), 2u);
        EXPECT_EQ(view->getPlugFrame(), frame.get());
        EXPECT_EQ(view->setFrame(nullptr), kResultTrue);
        EXPECT_EQ(frame->getRefCount(), 1u);
        EXPECT_EQ(view->setFrame(frame), kResultTrue);
    }
    EXPECT_EQ(controller->getRefCount(), before);
    EXPECT_EQ(frame->getRefCount(), 1u);
}

TEST_F(EditorViewTest, SizeAndDefaultAnswers)
{
    const ViewRect initial(0, 0, 169, 133);
    IPtr<TestView> view = owned(new TestView(controller, &initial));
    IPlugView* plugView = view;
    ViewRect size;
    ASSERT_EQ(plugView->getSize(&size), kResultTrue);
    EXPECT_EQ(size.getWidth(), 169);
    EXPECT_EQ(size.getHeight(), 133);
    ViewRect bigger(10, 20, 310, 220);
    EXPECT_EQ(plugView->onSize(&bigger), kResultTrue);
    ASSERT_EQ(plugView->getSize(&size), kResultTrue);
    EXPECT_EQ(size.left, 10);
    EXPECT_EQ(size.bottom, 220);
    EXPECT_EQ(plugView->getSize(nullptr), kInvalidArgument);
    EXPECT_EQ(plugView->onSize(nullptr), kInvalidArgument);
    EXPECT_EQ(plugView->checkSizeConstraint(nullptr), kInvalidArgument);
    EXPECT_EQ(plugView->canResize(), kResultFalse);
    EXPECT_EQ(plugView->onWheel(1.f), kResultFalse);
    EXPECT_EQ(plugView->onKeyDown(u'a', 0, 0), kResultFalse);
    EXPECT_EQ(plugView->onKeyUp(u'a', 0, 0), kResultFalse);
    EXPECT_EQ(plugView->onFocus(true), kResultFalse);

    void* obj = nullptr;
    ASSERT_EQ(plugView->queryInterface(IPlugView::iid, &obj), kResultOk);
    static_cast<IPlugView*>(obj)->release();
    EXPECT_EQ(plugView->queryInterface(IPlugFrame::iid, &obj), kNoInterface);
}

TEST_F(EditorViewTest, BasePluginViewSupportsNoPlatformAndNeedsNoController)
{
    IPtr<CPluginView> view = owned(new CPluginView);
    EXPECT_EQ(view->isPlatformTypeSupported(kPlatformTypeX11EmbedWindowID), kInvalidArgument);
    EXPECT_EQ(view->attached(kParent, kPlatformTypeX11EmbedWindowID), kResultFalse);
    ViewRect size(1, 2, 3, 4);
    ASSERT_EQ(view->getSize(&size), kResultTrue);
    EXPECT_EQ(size.right, 0);

    IPtr<TestView> orphan = owned(new TestView(nullptr));
    EXPECT_EQ(orphan->attached(kParent, kPlatformTypeX11EmbedWindowID), kResultOk);
    EXPECT_EQ(orphan->removed(), kResultOk);
}

} // namespace
} // namespace Steinberg::Vst
