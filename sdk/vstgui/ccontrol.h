// CControl: a view with a value in a range, a default value, a tag that
// names it to its listener, and edits (gestures) that it reports.
#pragma once

#include "vstgui/cview.h"

namespace VSTGUI
{

class CBitmap;
class CControlListener;

class CControl : public CView
{
public:
    // Takes its own reference to `background` (may be null).
    CControl(const CRect& size, CControlListener* listener, long tag, CBitmap* background);
    ~CControl() override;

    // Stored as given; drawing keeps to the range.
    virtual void setValue(float newValue) { value = newValue; }
    virtual float getValue() const { return value; }
    void setMin(float v) { vmin = v; }
    float getMin() const { return vmin; }
    void setMax(float v) { vmax = v; }
    float getMax() const { return vmax; }
    void setDefaultValue(float v) { defaultValue = v; }
    float getDefaultValue() const { return defaultValue; }
    // The value as last drawn.
    float getOldValue() const { return oldValue; }
    long getTag() const { return tag; }
    CControlListener* getListener() const { return listener; }
    CBitmap* getBackground() const { return background; }

    // Clamps the value to the range.
    void bounceValue();

    // An edit begins or ends: the listener and the frame's editor are told.
    // Edits nest; only the outermost begin and end are reported, so that
    // one gesture reaches the host as one edit.
    virtual void beginEdit();
    virtual void endEdit();
    bool isEditing() const { return editDepth > 0; }

    // For a click with exactly the left button and Control: sets the
    // default value within an edit of its own and reports true.
    bool checkDefaultValue(long button);

    // Dirty while the value differs from the value last drawn.
    bool isDirty() const override;
    void setDirty(bool value = true) override;

protected:
    CControlListener* listener;
    long tag;
    float value = 0.f;
    float vmin = 0.f;
    float vmax = 1.f;
    float defaultValue = 0.5f;
    float oldValue = 1.f;
    CBitmap* background;

private:
    int editDepth = 0;
};

} // namespace VSTGUI
