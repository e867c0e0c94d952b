// The Drive knob and the switches under the mouse, control by control, in
// a frame without a window.
#include "control_recorder.h"
#include "editor/qtz_knob.h"
#include "vstgui/cframe.h"
#include "vstgui/cmoviebutton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ferrovane::test
{
namespace
{

using namespace VSTGUI;

constexpr long kTag = 7;
const CRect kKnobRect(60, 49, 109, 98);
const CPoint kPress(80, 70);

struct Move
{
    CCoord dx;
    CCoord dy;
    long buttons;
};

class KnobTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        frame = new CFrame(CRect(0, 0, 169, 133), nullptr, &editor);
        knob = new QTZ_knob(kKnobRect, &recorder, kTag, 0.5f, 63, 49, nullptr, CPoint());
        frame->addView(knob);
        knob->setValue(0.5f);
    }
    void TearDown() override { frame->forget(); }

    // Press at kPress, move through `moves` (relative to the press), release
    // with the last move's buttons.
    void drag(long pressButtons, const std::vector<Move>& moves)
    {
        CPoint where = kPress;
        frame->onMouseDown(where, pressButtons);
        long buttons = pressButtons;
        for (const Move& m : moves)
        {
            where = CPoint(kPress.x + m.dx, kPress.y + m.dy);
            buttons = m.buttons;
            frame->onMouseMoved(where, buttons);
        }
        frame->onMouseUp(where, buttons);
    }

    StubEditor editor;
    ControlRecorder recorder;
    CFrame* frame = nullptr;
    QTZ_knob* knob = nullptr;
};

TEST_F(KnobTest, LeftDragIsLinearWhateverTheHostModeAndAlt)
{
    const struct
    {
        const char* what;
        long hostMode;
        long buttons;
        std::vector<Move> moves;
        float expected;
    } cases[] = {
        {"60 up", kCircularMode, kLButton, {{0, -60, kLButton}}, 0.8f},
        {"60 right", kCircularMode, kLButton, {{60, 0, kLButton}}, 0.8f},
        {"60 down", kCircularMode, kLButton, {{0, 60, kLButton}}, 0.2f},
        {"60 up and 60 left", kCircularMode, kLButton, {{-60, -60, kLButton}}, 0.5f},
        {"diagonal down-right", kCircularMode, kLButton, {{60, 60, kLButton}}, 0.5f},
        {"100 up", kCircularMode, kLButton, {{0, -100, kLButton}}, 1.0f},
        {"further up", kCircularMode, kLButton, {{0, -100, kLButton}, {0, -180, kLButton}}, 1.0f},
        {"below the range", kCircularMode, kLButton, {{0, 150, kLButton}}, 0.0f},
        {"Shift from the start",
         kCircularMode,
         kLButton | kShift,
         {{0, -60, kLButton | kShift}},
         0.7f},
        {"Control+Shift is a fine drag",
         kCircularMode,
         kLButton | kShift | kControl,
         {{0, -60, kLButton | kShift | kControl}},
         0.7f},
        {"Alt", kCircularMode, kLButton | kAlt, {{0, -60, kLButton | kAlt}}, 0.8f},
        {"relative circular host", kRelativCircularMode, kLButton, {{0, -60, kLButton}}, 0.8f},
        {"linear host", kLinearMode, kLButton, {{0, -60, kLButton}}, 0.8f},
        {"linear host and Alt", kLinearMode, kLButton | kAlt, {{0, -60, kLButton | kAlt}}, 0.8f},
    };
    for (const auto& c : cases)
    {
        editor.knobMode = c.hostMode;
        knob->setValue(0.5f);
        drag(c.buttons, c.moves);
        EXPECT_FLOAT_EQ(knob->getValue(), c.expected) << c.what;
    }
}

TEST_F(KnobTest, ADragIsOneEditWithEachChange)
{
    drag(kLButton, {{0, -20, kLButton}, {0, -20, kLButton}, {0, -40, kLButton}});
    ASSERT_EQ(recorder.events.size(), 4u);
    EXPECT_EQ(recorder.events[0].kind, ControlEvent::kBegin);
    EXPECT_FLOAT_EQ(recorder.events[1].value, 0.6f);
    // The same position again is no move.
    EXPECT_FLOAT_EQ(recorder.events[2].value, 0.7f);
    EXPECT_EQ(recorder.events[3].kind, ControlEvent::kEnd);
    EXPECT_EQ(editor.begun, std::vector<long>{kTag});
    EXPECT_EQ(editor.ended, std::vector<long>{kTag});
}

TEST_F(KnobTest, ShiftPressedMidDragContinuesFromTheValueAtTheFinerScale)
{
    knob->setValue(0.2f);
    drag(kLButton, {{0, -60, kLButton}});
    EXPECT_FLOAT_EQ(knob->getValue(), 0.5f);

    knob->setValue(0.2f);
    // The move on which Shift appears still counts at the old scale, the next at 300 pixels.
    drag(kLButton, {{0, -60, kLButton}, {0, -90, kLButton | kShift}, {0, -120, kLButton | kShift}});
    EXPECT_FLOAT_EQ(knob->getValue(), 0.75f);

    knob->setValue(0.2f);
    // Released again: back to 200 pixels.
    drag(kLButton | kShift, {{0, -60, kLButton | kShift}, {0, -90, kLButton}, {0, -110, kLButton}});
    EXPECT_FLOAT_EQ(knob->getValue(), 0.6f);
}

TEST_F(KnobTest, ControlClickRestoresTheDefaultWithinOneEdit)
{
    knob->setValue(0.25f);
    CPoint where = kPress;
    EXPECT_EQ(frame->onMouseDown(where, kLButton | kControl),
              kMouseDownEventHandledButDontNeedMovedOrUpEvents);
    EXPECT_FLOAT_EQ(knob->getValue(), 0.5f);
    const std::vector<ControlEvent> expected = {
        {ControlEvent::kBegin}, {ControlEvent::kChanged, 0.5f}, {ControlEvent::kEnd}};
    EXPECT_EQ(recorder.events, expected);
    // The frame sends the knob nothing more for this press.
    where = CPoint(kPress.x, kPress.y - 60);
    frame->onMouseMoved(where, kLButton | kControl);
    frame->onMouseUp(where, kLButton | kControl);
    EXPECT_FLOAT_EQ(knob->getValue(), 0.5f);
    EXPECT_EQ(recorder.events.size(), 3u);
}

TEST_F(KnobTest, RightOrMiddleButtonOnlyOpensAndClosesAnEdit)
{
    for (const long button : {kRButton, kMButton})
    {
        recorder.events.clear();
        drag(button, {{0, -60, button}, {30, -90, button}});
        EXPECT_FLOAT_EQ(knob->getValue(), 0.5f);
        const std::vector<ControlEvent> expected = {{ControlEvent::kBegin}, {ControlEvent::kEnd}};
        EXPECT_EQ(recorder.events, expected);
    }
}

TEST_F(KnobTest, ThePlainAnimatedKnobFollowsTheHostsCircularMode)
{
    // The same press turns the base class's knob to the pointer's angle
    // (right of the centre: 225 of 270 degrees), but leaves QTZ_knob alone.
    auto* plain = new CAnimKnob(CRect(0, 0, 49, 49), &recorder, kTag, 63, 49, nullptr);
    frame->addView(plain);
    plain->setValue(0.5f);
    CPoint right(48, 24);
    plain->onMouseDown(right, kLButton);
    EXPECT_NEAR(plain->getValue(), 225.f / 270.f, 0.02f);
    plain->onMouseUp(right, kLButton);

    editor.knobMode = kLinearMode;
    plain->setValue(0.5f);
    plain->onMouseDown(right, kLButton | kAlt);
    EXPECT_NEAR(plain->getValue(), 225.f / 270.f, 0.02f);
    plain->onMouseUp(right, kLButton);

    CPoint onKnob(kKnobRect.right - 1, kKnobRect.top + 24);
    editor.knobMode = kCircularMode;
    knob->onMouseDown(onKnob, kLButton);
    EXPECT_FLOAT_EQ(knob->getValue(), 0.5f);
    knob->onMouseUp(onKnob, kLButton);
}

TEST(AnimKnobFrames, FrameFollowsTheValue)
{
    const CAnimKnob knob(CRect(0, 0, 49, 49), nullptr, 0, 63, 49, nullptr);
    const struct
    {
        float value;
        CCoord frame;
    } cases[] = {{0.f, 0},    {0.02f, 1}, {0.25f, 15}, {0.5f, 31},
                 {0.99f, 61}, {1.f, 62},  {-0.1f, 0},  {1.5f, 62}};
    for (const auto& c : cases)
        EXPECT_EQ(knob.frameTop(c.value), c.frame * 49) << c.value;
}

class SwitchTest : public KnobTest
{
protected:
    void SetUp() override
    {
        KnobTest::SetUp();
        button = new CMovieButton(kSwitchRect, &recorder, kTag, 18, nullptr);
        frame->addView(button);
    }
    static constexpr CRect kSwitchRect{19, 108, 37, 126};
    CMovieButton* button = nullptr;
};

TEST_F(SwitchTest, PressToggledWhileThePointerStaysOn)
{
    const CPoint inside(28, 117);
    const CPoint corner(37, 126);
    const CPoint outside(60, 117);
    const struct
    {
        const char* what;
        float before;
        long buttons;
        std::vector<CPoint> path; // press, moves, release at the last
        float after;
        int changes;
    } cases[] = {
        {"click on an unlit switch", 0.f, kLButton, {inside}, 1.f, 1},
        {"click on a lit switch", 1.f, kLButton, {inside}, 0.f, 1},
        {"a value set by the host", 0.3f, kLButton, {inside}, 0.f, 1},
        {"the corner is on it", 0.f, kLButton, {corner}, 1.f, 1},
        {"control-click toggles too", 0.f, kLButton | kControl, {inside}, 1.f, 1},
        {"moved off before the release", 0.f, kLButton, {inside, outside}, 0.f, 2},
        {"off and back on", 0.f, kLButton, {inside, outside, inside}, 1.f, 3},
        {"moving on it changes nothing more", 0.f, kLButton, {inside, corner}, 1.f, 1},
    };
    for (const auto& c : cases)
    {
        button->setValue(c.before);
        recorder.events.clear();
        CPoint where = c.path.front();
        EXPECT_EQ(frame->onMouseDown(where, c.buttons), kMouseEventHandled) << c.what;
        for (size_t i = 1; i < c.path.size(); ++i)
        {
            where = c.path[i];
            frame->onMouseMoved(where, c.buttons);
        }
        frame->onMouseUp(where, c.buttons);
        EXPECT_FLOAT_EQ(button->getValue(), c.after) << c.what;
        ASSERT_EQ(recorder.events.size(), static_cast<size_t>(c.changes) + 2) << c.what;
        EXPECT_EQ(recorder.events.front().kind, ControlEvent::kBegin) << c.what;
        EXPECT_EQ(recorder.events.back().kind, ControlEvent::kEnd) << c.what;
    }
}

TEST_F(SwitchTest, OtherButtonsAreNotHandled)
{
    for (const long b : {kRButton, kMButton})
    {
        CPoint where(28, 117);
        EXPECT_EQ(frame->onMouseDown(where, b), kMouseEventNotHandled);
        frame->onMouseUp(where, b);
        EXPECT_EQ(button->getValue(), 0.f);
    }
    EXPECT_TRUE(recorder.events.empty());
}

} // namespace
} // namespace ferrovane::test
