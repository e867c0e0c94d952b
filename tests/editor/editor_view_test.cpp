// QTZ_EditorView through the controller's and the view's interfaces, with
// a parent that is no window: layout, edits under parameter IDs, updates,
// the parameter finder, the size constraint and the offscreen picture.
#include "editor_fixture.h"

#include "editor/control_tags.h"
#include "editor/qtz_knob.h"
#include "hosting/memorystream.h"
#include "hosting/plugframe.h"
#include "hosting/runloop.h"
#include "parameter_ids.h"
#include "pluginterfaces/vst/ivstplugview.h"
#include "vstgui/cairo/cairoframeimage.h"
#include "vstgui/cframe.h"
#include "vstgui/cmoviebutton.h"

#include "editor/editor_images.h"

#include <cairo.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <limits>
#include <utility>
#include <vector>

namespace ferrovane::test
{
namespace
{

using namespace Steinberg;
using namespace Steinberg::Vst;
using Call = Hosting::HandlerCall;

void* const kNoWindow = reinterpret_cast<void*>(0x42);

std::uint32_t pixelAt(cairo_surface_t* surface, int x, int y)
{
    const unsigned char* data = cairo_image_surface_get_data(surface);
    return *reinterpret_cast<const uint32_t*>(data + y * cairo_image_surface_get_stride(surface) +
                                              x * 4) &
           0xFFFFFF;
}

class EditorViewTest : public EditorFixture
{
protected:
    void SetUp() override
    {
        // No display: the frame opens without a window.
        ::unsetenv("DISPLAY");
        EditorFixture::SetUp();
    }

    IPtr<QTZ_EditorView> attachEditor(Hosting::PlugFrame* plugFrame = nullptr)
    {
        IPtr<QTZ_EditorView> view = createEditor();
        if (plugFrame != nullptr)
        {
            EXPECT_EQ(view->setFrame(plugFrame), kResultTrue);
        }
        EXPECT_EQ(view->attached(kNoWindow, kPlatformTypeX11EmbedWindowID), kResultOk);
        return view;
    }

    // The mouse on the open editor's frame.
    static void click(QTZ_EditorView& view, VSTGUI::CPoint press,
                      const std::vector<VSTGUI::CPoint>& moves, long buttons = VSTGUI::kLButton)
    {
        VSTGUI::CFrame* frame = view.getFrame();
        ASSERT_NE(frame, nullptr);
        frame->onMouseDown(press, buttons);
        for (VSTGUI::CPoint where : moves)
        {
            frame->onMouseMoved(where, buttons);
            press = where;
        }
        frame->onMouseUp(press, buttons);
    }
};

TEST_F(EditorViewTest, OpensWithTheLayoutAndTheControllersValues)
{
    controller->setParamNormalized(kHQId, 1.0);
    IPtr<Hosting::PlugFrame> plugFrame = owned(new Hosting::PlugFrame);
    IPtr<QTZ_EditorView> view = attachEditor(plugFrame);
    ASSERT_NE(view->getDriveKnob(), nullptr);
    EXPECT_EQ(view->getDriveKnob()->getViewSize(), VSTGUI::CRect(60, 49, 109, 98));
    EXPECT_EQ(view->getHQButton()->getViewSize(), VSTGUI::CRect(19, 108, 37, 126));
    EXPECT_EQ(view->getBWButton()->getViewSize(), VSTGUI::CRect(132, 108, 150, 126));
    EXPECT_EQ(view->getDriveKnob()->getValue(), 0.5f);
    EXPECT_EQ(view->getHQButton()->getValue(), 1.f);
    EXPECT_EQ(view->getBWButton()->getValue(), 0.f);
    EXPECT_EQ(view->getDriveKnob()->getNumSubPixmaps(), 63);
    EXPECT_EQ(view->getDriveKnob()->getDefaultValue(), 0.5f);

    ASSERT_EQ(plugFrame->getResizeRequests().size(), 1u);
    EXPECT_EQ(plugFrame->getResizeRequests()[0].getWidth(), 169);
    EXPECT_EQ(plugFrame->getResizeRequests()[0].getHeight(), 133);
    ViewRect size;
    ASSERT_EQ(view->getSize(&size), kResultTrue);
    EXPECT_EQ(size.right, 169);
    EXPECT_EQ(size.bottom, 133);

    // A second open changes nothing.
    VSTGUI::CFrame* frame = view->getFrame();
    VSTGUI::QTZ_knob* knob = view->getDriveKnob();
    EXPECT_FALSE(view->open(kNoWindow));
    EXPECT_EQ(view->getFrame(), frame);
    EXPECT_EQ(view->getDriveKnob(), knob);
    EXPECT_EQ(view->removed(), kResultOk);
    EXPECT_EQ(view->getFrame(), nullptr);
    EXPECT_EQ(view->getDriveKnob(), nullptr);
}

TEST_F(EditorViewTest, OffscreenPictureShowsTheValues)
{
    controller->setParamNormalized(kHQId, 1.0);
    IPtr<QTZ_EditorView> view = attachEditor();
    cairo_surface_t* surface = VSTGUI::drawFrameImage(*view->getFrame(), 1.0);
    const auto pixel = [surface](int x, int y)
    {
        return pixelAt(surface, x, y);
    };
    EXPECT_EQ(pixel(5, 5), backgroundColour(5, 5));
    EXPECT_EQ(pixel(84, 73), knobColour(31));
    // The knob's corner is transparent.
    EXPECT_EQ(pixel(60, 49), backgroundColour(60, 49));
    EXPECT_EQ(pixel(28, 117), kSwitchOn);
    EXPECT_EQ(pixel(141, 117), kSwitchOff);
    cairo_surface_destroy(surface);
    view->removed();
}

TEST_F(EditorViewTest, KnobDragReachesTheHostUnderTheParameterId)
{
    IPtr<QTZ_EditorView> view = attachEditor();
    click(*view, {84, 73}, {{84, 53}, {84, 33}});
    const std::vector<Call> expected = {
        {Call::kBeginEdit, kDriveId},
        {Call::kPerformEdit, kDriveId, static_cast<double>(0.6f)},
        {Call::kPerformEdit, kDriveId, static_cast<double>(0.7f)},
        {Call::kEndEdit, kDriveId},
    };
    EXPECT_EQ(handler->getCalls(), expected);
    EXPECT_EQ(controller->getParamNormalized(kDriveId), static_cast<double>(0.7f));
    for (const Call& call : handler->getCalls())
        EXPECT_NE(call.id, static_cast<ParamID>(kDriveTag));
    view->removed();
}

TEST_F(EditorViewTest, SwitchClickReachesTheHostUnderTheParameterId)
{
    IPtr<QTZ_EditorView> view = attachEditor();
    click(*view, {28, 117}, {});
    click(*view, {141, 117}, {});
    const std::vector<Call> expected = {
        {Call::kBeginEdit, kHQId}, {Call::kPerformEdit, kHQId, 1.0}, {Call::kEndEdit, kHQId},
        {Call::kBeginEdit, kBWId}, {Call::kPerformEdit, kBWId, 1.0}, {Call::kEndEdit, kBWId},
    };
    EXPECT_EQ(handler->getCalls(), expected);
    EXPECT_EQ(controller->getParamNormalized(kHQId), 1.0);
    EXPECT_EQ(controller->getParamNormalized(kBWId), 1.0);
    view->removed();
}

TEST_F(EditorViewTest, ControlsFollowAutomationAndTheComponentState)
{
    IPtr<QTZ_EditorView> view = attachEditor();
    controller->setParamNormalized(kDriveId, 0.3);
    controller->setParamNormalized(kBWId, 1.0);
    controller->setParamNormalized(kBypassId, 1.0);
    EXPECT_EQ(view->getDriveKnob()->getValue(), 0.3f);
    EXPECT_EQ(view->getBWButton()->getValue(), 1.f);
    EXPECT_EQ(view->getHQButton()->getValue(), 0.f);

    // Drive 0.75, HQ off, BW off.
    const std::vector<uint8> state = {0, 0, 0x40, 0x3F, 0, 0, 0x80, 0x3F, 0, 0,
                                      0, 0, 0,    0,    0, 0, 0,    0,    0, 0};
    IPtr<Hosting::MemoryStream> stream = owned(new Hosting::MemoryStream(state));
    ASSERT_EQ(controller->setComponentState(stream), kResultOk);
    EXPECT_EQ(view->getDriveKnob()->getValue(), 0.75f);
    EXPECT_EQ(view->getBWButton()->getValue(), 0.f);
    EXPECT_TRUE(handler->getCalls().empty());
    view->removed();

    // Closed: nothing to move, nothing fails.
    view->updateControl(kHQId, 1.0);
    EXPECT_EQ(view->getHQButton(), nullptr);
}

TEST_F(EditorViewTest, FindParameterHitsTheControlsEdgesIncluded)
{
    IPtr<QTZ_EditorView> view = attachEditor();
    FUnknownPtr<IParameterFinder> finder(view->unknownCast());
    ASSERT_TRUE(finder);
    const struct
    {
        int32 x, y;
        tresult result;
        ParamID id;
    } cases[] = {
        {109, 98, kResultOk, kDriveId}, {60, 49, kResultOk, kDriveId}, {110, 98, kResultFalse, 99},
        {20, 110, kResultOk, kHQId},    {140, 120, kResultOk, kBWId},  {150, 126, kResultOk, kBWId},
        {0, 0, kResultFalse, 99},       {-5, 300, kResultFalse, 99},
    };
    for (const auto& c : cases)
    {
        ParamID id = 99;
        EXPECT_EQ(finder->findParameter(c.x, c.y, id), c.result) << c.x << "," << c.y;
        EXPECT_EQ(id, c.id) << c.x << "," << c.y;
    }
    view->removed();
    ParamID id = 99;
    EXPECT_EQ(finder->findParameter(84, 73, id), kResultFalse);
    EXPECT_EQ(id, 99u);
}

TEST_F(EditorViewTest, SizeConstraintKeepsWithinFiftyPixelsOfTheBackground)
{
    const struct
    {
        ViewRect in, out;
    } cases[] = {
        {{10, 10, 100, 100}, {10, 10, 179, 143}}, {{0, 0, 400, 400}, {0, 0, 219, 183}},
        {{5, 5, 205, 160}, {5, 5, 205, 160}},     {{0, 0, 169, 133}, {0, 0, 169, 133}},
        {{50, 50, 0, 0}, {50, 50, 219, 183}},
    };
    IPtr<QTZ_EditorView> closed = createEditor();
    IPtr<QTZ_EditorView> open = attachEditor();
    for (QTZ_EditorView* view : {closed.get(), open.get()})
    {
        for (const auto& c : cases)
        {
            ViewRect r = c.in;
            EXPECT_EQ(view->checkSizeConstraint(&r), kResultTrue);
            EXPECT_EQ(r.left, c.out.left);
            EXPECT_EQ(r.top, c.out.top);
            EXPECT_EQ(r.right, c.out.right);
            EXPECT_EQ(r.bottom, c.out.bottom);
        }
    }
    EXPECT_EQ(open->checkSizeConstraint(nullptr), kInvalidArgument);
    EXPECT_EQ(open->canResize(), kResultFalse);
    open->removed();
}

// The host's display scale: the view's size is the panel's times the factor,
// each side rounded to the nearest pixel; the host's points and sizes are
// then in those pixels while the controls stay where the layout puts them.
TEST_F(EditorViewTest, TheDisplayScaleSizesTheViewAndMapsTheHostsPixels)
{
    images.addScaledImages(2);
    IPtr<Hosting::PlugFrame> plugFrame = owned(new Hosting::PlugFrame);
    IPtr<QTZ_EditorView> view = createEditor();
    FUnknownPtr<IPlugViewContentScaleSupport> scaling(view->unknownCast());
    ASSERT_TRUE(scaling);
    const auto size = [&view]
    {
        ViewRect r;
        EXPECT_EQ(view->getSize(&r), kResultTrue);
        return std::pair(r.getWidth(), r.getHeight());
    };

    // Before the view is attached the factor only sets the size it reports.
    EXPECT_EQ(scaling->setContentScaleFactor(1.5f), kResultOk);
    EXPECT_EQ(size(), std::pair(254, 200));
    for (const float refused : {0.f, -1.f, 0.25f, 9.f, std::numeric_limits<float>::quiet_NaN(),
                                std::numeric_limits<float>::infinity()})
    {
        EXPECT_EQ(scaling->setContentScaleFactor(refused), kInvalidArgument) << refused;
        EXPECT_EQ(size(), std::pair(254, 200)) << refused;
    }

    EXPECT_EQ(view->setFrame(plugFrame), kResultTrue);
    EXPECT_EQ(view->attached(kNoWindow, kPlatformTypeX11EmbedWindowID), kResultOk);
    ASSERT_EQ(plugFrame->getResizeRequests().size(), 1u);
    EXPECT_EQ(plugFrame->getResizeRequests()[0].getWidth(), 254);
    EXPECT_EQ(plugFrame->getResizeRequests()[0].getHeight(), 200);
    EXPECT_EQ(view->getFrame()->getWidth(), 169);
    EXPECT_EQ(view->getDriveKnob()->getViewSize(), VSTGUI::CRect(60, 49, 109, 98));

    // The knob's bottom-right corner, 109, 98, is 163.5, 147 at 1.5.
    ParamID id = 99;
    EXPECT_EQ(view->findParameter(163, 147, id), kResultOk);
    EXPECT_EQ(id, kDriveId);
    EXPECT_EQ(view->findParameter(166, 147, id), kResultFalse);
    EXPECT_EQ(view->findParameter(30, 165, id), kResultOk);
    EXPECT_EQ(id, kHQId);
    ViewRect constrained(0, 0, 400, 400);
    EXPECT_EQ(view->checkSizeConstraint(&constrained), kResultTrue);
    EXPECT_EQ(constrained.getWidth(), 329);
    EXPECT_EQ(constrained.getHeight(), 275);
    constrained = ViewRect(10, 10, 100, 100);
    EXPECT_EQ(view->checkSizeConstraint(&constrained), kResultTrue);
    EXPECT_EQ(constrained.getWidth(), 254);
    EXPECT_EQ(constrained.getHeight(), 200);

    // A change while open asks the host for the new size at once.
    EXPECT_EQ(scaling->setContentScaleFactor(2.f), kResultOk);
    ASSERT_EQ(plugFrame->getResizeRequests().size(), 2u);
    EXPECT_EQ(plugFrame->getResizeRequests()[1].getWidth(), 338);
    EXPECT_EQ(plugFrame->getResizeRequests()[1].getHeight(), 266);
    EXPECT_EQ(size(), std::pair(338, 266));
    EXPECT_EQ(view->getFrame()->getScaleFactor(), 2.0);
    view->removed();
}

// The editor drawn at 2 takes every pixel from the images made for 2.
TEST_F(EditorViewTest, OffscreenPictureAtTwiceTheScaleUsesTheTwofoldImages)
{
    images.addScaledImages(2);
    IPtr<QTZ_EditorView> view = attachEditor();
    cairo_surface_t* surface = VSTGUI::drawFrameImage(*view->getFrame(), 2.0);
    const auto pixel = [surface](int x, int y)
    {
        return pixelAt(surface, x, y);
    };
    const int twofold = 2; // index of 2 among the shipped scales
    ASSERT_EQ(kImageScales[twofold], 2.0);
    for (const auto& [x, y] : {std::pair(5, 5), std::pair(337, 265), std::pair(120, 98)})
        EXPECT_EQ(pixel(x, y), scaledBackgroundColour(x, y, twofold)) << x << "," << y;
    EXPECT_EQ(pixel(168, 146), knobColour(31));
    EXPECT_EQ(pixel(56, 234), kSwitchOff);
    cairo_surface_destroy(surface);
    view->removed();
}

TEST_F(EditorViewTest, PlatformTypes)
{
    IPtr<QTZ_EditorView> view = createEditor();
    EXPECT_EQ(view->isPlatformTypeSupported(kPlatformTypeX11EmbedWindowID), kResultTrue);
    for (FIDString type : {kPlatformTypeHWND, kPlatformTypeNSView, "x11embedwindowid", ""})
        EXPECT_EQ(view->isPlatformTypeSupported(type), kInvalidArgument) << type;
    EXPECT_EQ(view->isPlatformTypeSupported(nullptr), kInvalidArgument);
    EXPECT_EQ(view->attached(kNoWindow, kPlatformTypeHWND), kResultFalse);
    EXPECT_EQ(view->getFrame(), nullptr);
}

TEST_F(EditorViewTest, TwoViewsFollowEachOther)
{
    IPtr<QTZ_EditorView> first = attachEditor();
    IPtr<QTZ_EditorView> second = attachEditor();
    click(*first, {84, 73}, {{84, 53}});
    EXPECT_EQ(second->getDriveKnob()->getValue(), 0.6f);
    click(*second, {28, 117}, {});
    EXPECT_EQ(first->getHQButton()->getValue(), 1.f);
    first->removed();
    controller->setParamNormalized(kBWId, 1.0);
    EXPECT_EQ(second->getBWButton()->getValue(), 1.f);
    second->removed();
}

TEST_F(EditorViewTest, AViewAttachedTwiceStaysOneOpenEditor)
{
    IPtr<QTZ_EditorView> view = attachEditor();
    VSTGUI::CFrame* frame = view->getFrame();
    EXPECT_EQ(view->attached(kNoWindow, kPlatformTypeX11EmbedWindowID), kResultFalse);
    EXPECT_EQ(view->getFrame(), frame);
    EXPECT_EQ(view->removed(), kResultOk);
    EXPECT_EQ(view->removed(), kResultFalse);
    // No longer listed: a later change reaches no view.
    controller->setParamNormalized(kDriveId, 0.1);
    EXPECT_EQ(view->getDriveKnob(), nullptr);

    // And it opens again.
    EXPECT_EQ(view->attached(kNoWindow, kPlatformTypeX11EmbedWindowID), kResultOk);
    EXPECT_EQ(view->getDriveKnob()->getValue(), 0.1f);
    view->removed();
}

TEST_F(EditorViewTest, TheRefreshTimerRunsOnTheHostsLoopWhileAttached)
{
    IPtr<Hosting::RunLoop> loop = owned(new Hosting::RunLoop);
    IPtr<Hosting::PlugFrame> plugFrame = owned(new Hosting::PlugFrame(loop));
    const uint32 references = loop->getRefCount();
    IPtr<QTZ_EditorView> view = attachEditor(plugFrame);
    EXPECT_EQ(loop->getTimerCount(), 1u);
    // Without a window there is no connection to watch.
    EXPECT_EQ(loop->getEventHandlerCount(), 0u);
    // The reference host drops the frame before removing the view.
    view->setFrame(nullptr);
    EXPECT_EQ(loop->getTimerCount(), 1u);
    view->removed();
    EXPECT_EQ(loop->getTimerCount(), 0u);
    EXPECT_EQ(loop->getRefCount(), references);
}

TEST_F(EditorViewTest, MissingImagesGiveAnEmptyEditorThatStillWorks)
{
    VSTGUI::setResourcesFolder(std::string());
    IPtr<QTZ_EditorView> view = attachEditor();
    ASSERT_NE(view->getFrame(), nullptr);
    EXPECT_EQ(view->getFrame()->getWidth(), 0);
    EXPECT_TRUE(view->getDriveKnob()->getViewSize().isEmpty());
    controller->setParamNormalized(kDriveId, 0.9);
    EXPECT_EQ(view->getDriveKnob()->getValue(), 0.9f);
    EXPECT_EQ(view->notify(nullptr, "timer fired"), VSTGUI::kMessageNotified);
    EXPECT_EQ(view->notify(nullptr, "other"), VSTGUI::kMessageUnknown);
    view->removed();
}

// A 1 MB PNG that declares 16000 x 16000 pixels in place of the knob strip
// would decode to a gigabyte: the editor opens as with the image missing, in
// a child process whose peak memory stays small.
TEST_F(EditorViewTest, AnOversizedImageIsRefusedBeforeItIsDecoded)
{
    images.write("DRIVER_KNOB.PNG", encodeBlankPng(16000, 16000));
    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0)
    {
        IPtr<QTZ_EditorView> view = attachEditor();
        const long knobShown = view->getDriveKnob()->getViewSize().isEmpty() ? 0 : 1;
        view->removed();
        rusage usage{};
        ::getrusage(RUSAGE_SELF, &usage);
        const long values[2] = {usage.ru_maxrss, knobShown};
        const bool written = ::write(report[1], values, sizeof values) == sizeof values;
        ::_exit(written ? 0 : 1);
    }
    ::close(report[1]);
    long values[2] = {-1, -1};
    const bool read = ::read(report[0], values, sizeof values) == sizeof values;
    ::close(report[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(read && WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_LT(values[0], 300 * 1024) << "peak memory in KiB";
    EXPECT_EQ(values[1], 0) << "the knob was drawn from the oversized image";
}

} // namespace
} // namespace ferrovane::test
