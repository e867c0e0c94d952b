// CControlListener: told by a control when the user changes its value and
// when an edit (a gesture of one or more changes) begins and ends.
#pragma once

namespace VSTGUI
{

class CControl;

class CControlListener
{
public:
    virtual void valueChanged(CControl* control) = 0;
    virtual void controlBeginEdit(CControl*) {}
    virtual void controlEndEdit(CControl*) {}

protected:
    ~CControlListener() = default;
};

} // namespace VSTGUI
