/*
 * Builds the editor's frame and controls and carries values between them and the controller.
 * Opening loads the images, takes the sizes from them and sets each control from its parameter.
 * From then on edits travel outward, from a control's tag through the binding table to a parameter
 * ID and the controller, while updates travel inward, from ID to binding to control. Closing drops
 * the frame and clears the control pointers, and every lookup treats a null control as absent, so
 * updates and point queries may also arrive while the view is closed.
 */
#include "editor/qtz_editor_view.h"

#include "editor/editor_images.h"
#include "editor/largest_image.h"
#include "editor/qtz_knob.h"
#include "parameter_ids.h"
#include "parameter_table.h"
#include "vst/editcontroller.h"
#include "vstgui/cbitmap.h"
#include "vstgui/cframe.h"
#include "vstgui/cmoviebutton.h"

#include <cmath>
#include <new>

namespace Steinberg::Vst
{

namespace
{

using namespace ferrovane::layout;
using ferrovane::EditorControl;

// The value that a control-click on the knob restores.
constexpr auto kDriveDefault = static_cast<float>(ferrovane::kDriveParameter.defaultNormalized);

// Moves `high` so that high - low lies within the lengths that base and
// base + slack have at `scale`.
void constrain(int32 low, int32& high, int32 base, double scale)
{
    // The slack is scaled along with the base, not added afterwards. At a scale of 1 a base of 169
    // allows lengths from 169 to 219, so a length of 300 becomes 219 and one of 100 becomes 169.
    const auto shortest = static_cast<int32>(VSTGUI::scaledLength(base, scale));
    const auto longest = static_cast<int32>(VSTGUI::scaledLength(base + kSizeSlack, scale));
    const int32 length = high - low;
    if (length < shortest)
        high = low + shortest;
    else if (length > longest)
        high = low + longest;
}

// The bitmap of an image, holding its pictures for every shipped scale.
VSTGUI::CBitmap* loadScaled(const ferrovane::ScaledImageNames& names)
{
    // The bound has to be set before the first bitmap is made, so that it already applies to the
    // files loaded below.
    VSTGUI::setLargestImage(ferrovane::kLargestEditorImage);
    auto* bitmap = new VSTGUI::CBitmap(names[0]);
    // Starts at 1 because the constructor has already taken the picture at index 0.
    for (int i = 1; i < ferrovane::kImageScaleCount; ++i)
        bitmap->addScaledImage(names[i], ferrovane::kImageScales[i]);
    return bitmap;
}

// The reference that open holds to a bitmap it made, dropped once the frame
// or the controls hold theirs.
class BitmapReference
{
public:
    explicit BitmapReference(VSTGUI::CBitmap* b)
        : bitmap(b)
    {
    }
    // Runs on every way out of open, including a throw. There is no null test, so the pointer
    // passed in must be a real bitmap.
    ~BitmapReference() { bitmap->forget(); }
    // A copy would call forget a second time for the one reference held.
    BitmapReference(const BitmapReference&) = delete;
    BitmapReference& operator=(const BitmapReference&) = delete;

    VSTGUI::CBitmap* get() const { return bitmap; }
    VSTGUI::CBitmap* operator->() const { return bitmap; }

private:
    VSTGUI::CBitmap* bitmap;
};

} // namespace

QTZ_EditorView::QTZ_EditorView(EditController* controller)
    : VSTGUIEditor(controller)
{
    setIdleRate(kRefreshMs);
    setRect(ViewRect(0, 0, kInitialWidth, kInitialHeight));
}

QTZ_EditorView::~QTZ_EditorView() = default;

bool QTZ_EditorView::open(void* parent)
{
    using namespace VSTGUI;
    if (frame != nullptr)
        return false;
    try
    {
        const BitmapReference background{loadScaled(ferrovane::kBackgroundImage)};
        const CRect frameSize(0, 0, background->getWidth(), background->getHeight());
        frame = new CFrame(frameSize, parent, this);
        frame->setBackground(background.get());
        frame->setBackgroundColor({kPanelColour.red, kPanelColour.green, kPanelColour.blue});
        backgroundWidth = static_cast<int32>(background->getWidth());
        backgroundHeight = static_cast<int32>(background->getHeight());

        const BitmapReference knobImage{loadScaled(ferrovane::kKnobImage)};
        // The strip holds its frames one above another, so one frame's height is the image's
        // height over the frame count: 3087 / 63 = 49 for frames of 49 pixels.
        const CCoord knobHeight = knobImage->getHeight() / kKnobFrames;
        CRect knobSize(0, 0, knobImage->getWidth(), knobHeight);
        knobSize.offset(kKnobLeft, kKnobTop);
        driveKnob = new QTZ_knob(knobSize, this, kDriveTag, kDriveDefault, kKnobFrames, knobHeight,
                                 knobImage.get(), CPoint(0, 0));
        addControl(driveKnob, kDriveId);

        const BitmapReference switchImage{loadScaled(ferrovane::kSwitchImage)};
        const CCoord switchHeight = switchImage->getHeight() / kSwitchFrames;
        CRect switchSize(0, 0, switchImage->getWidth(), switchHeight);
        switchSize.offset(kHQLeft, kSwitchTop);
        hqButton = new CMovieButton(switchSize, this, kHQTag, switchHeight, switchImage.get());
        addControl(hqButton, kHQId);

        // Moves the rectangle already placed for HQ so that its right edge lands on kBWRight. With
        // an image 18 wide the shift is 150 - 19 - 18 = 113, which takes the left edge from 19 to
        // 132 and the right edge to 150.
        switchSize.offset(kBWRight - kHQLeft - switchImage->getWidth(), 0);
        bwButton = new CMovieButton(switchSize, this, kBWTag, switchHeight, switchImage.get());
        addControl(bwButton, kBWId);
    }
    catch (const std::bad_alloc&)
    {
        // Undoes a half-built editor. If the frame refused a control, the member set just before
        // addControl still points at the disposed object until close clears it.
        close();
        return false;
    }
    return true;
}

void QTZ_EditorView::addControl(VSTGUI::CControl* control, ParamID id)
{
    // The frame disposes of a control that it cannot take.
    if (!frame->addView(control))
        throw std::bad_alloc();
    control->setValue(static_cast<float>(controller->getParamNormalized(id)));
}

void QTZ_EditorView::close()
{
    // The frame may be null here, when open failed before making one or the view is already
    // closed.
    if (frame != nullptr)
        frame->forget();
    frame = nullptr;
    driveKnob = nullptr;
    hqButton = nullptr;
    bwButton = nullptr;
}

tresult PLUGIN_API QTZ_EditorView::checkSizeConstraint(ViewRect* r)
{
    if (r == nullptr)
        return kInvalidArgument;
    // The background's size outlasts close, so a closed view is still held to the size found at
    // its last open, or to the initial size before that.
    constrain(r->left, r->right, backgroundWidth, getContentScaleFactor());
    constrain(r->top, r->bottom, backgroundHeight, getContentScaleFactor());
    return kResultTrue;
}

void QTZ_EditorView::valueChanged(VSTGUI::CControl* control)
{
    if (control == nullptr || !controller)
        return;
    const ferrovane::ControlBinding* binding = ferrovane::bindingForTag(control->getTag());
    if (binding == nullptr)
        return;
    const auto value = static_cast<ParamValue>(control->getValue());
    // The controller holds the new value before performEdit reports it. Should it answer by
    // calling updateControl, the control gets the same number back, since float to double to float
    // is exact.
    controller->setParamNormalized(binding->id, value);
    controller->performEdit(binding->id, value);
}

void QTZ_EditorView::controlBeginEdit(VSTGUI::CControl* control)
{
    if (control == nullptr || !controller)
        return;
    // Begin and end find the ID through the same table, so both calls for one control name the
    // same parameter; a tag outside the table is ignored.
    if (const ferrovane::ControlBinding* binding = ferrovane::bindingForTag(control->getTag()))
        controller->beginEdit(binding->id);
}

void QTZ_EditorView::controlEndEdit(VSTGUI::CControl* control)
{
    if (control == nullptr || !controller)
        return;
    if (const ferrovane::ControlBinding* binding = ferrovane::bindingForTag(control->getTag()))
        controller->endEdit(binding->id);
}

tresult PLUGIN_API QTZ_EditorView::findParameter(int32 xPos, int32 yPos, ParamID& resultTag)
{
    // The host's point is in the view's pixels; the controls are in view
    // pixels at a scale of 1.
    const double scale = getContentScaleFactor();
    // At a scale of 2 the host's point (40, 220) becomes (20, 110), which lies in the HQ switch
    // placed at (19, 108).
    const VSTGUI::CPoint where(std::lround(xPos / scale), std::lround(yPos / scale));
    for (const ferrovane::ControlBinding& binding : ferrovane::kControlBindings)
    {
        const VSTGUI::CControl* control = controlFor(binding.control);
        // The first hit in table order wins. With no hit, or with the view closed, resultTag is
        // left as it was.
        if (control != nullptr && control->hitTest(where))
        {
            resultTag = binding.id;
            return kResultOk;
        }
    }
    return kResultFalse;
}

void QTZ_EditorView::updateControl(ParamID id, ParamValue normValue)
{
    const ferrovane::ControlBinding* binding = ferrovane::bindingForParameter(id);
    if (binding == nullptr)
        return;
    if (VSTGUI::CControl* control = controlFor(binding->control))
        control->setValue(static_cast<float>(normValue));
}

VSTGUI::CControl* QTZ_EditorView::controlFor(EditorControl which) const
{
    switch (which)
    {
    case EditorControl::kDriveKnob:
        return driveKnob;
    case EditorControl::kHQSwitch:
        return hqButton;
    case EditorControl::kBWSwitch:
        return bwButton;
    }
    // Reached only by a value outside the enumerators; a new control needs its own case above, or
    // edits still work but updates and point queries skip it.
    return nullptr;
}

} // namespace Steinberg::Vst
