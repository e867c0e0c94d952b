// CBaseObject: the reference-counted base of the toolkit's objects. An
// object starts with one reference, held by whoever created it; `remember`
// adds one, `forget` drops one and deletes the object with the last.
#pragma once

namespace VSTGUI
{

enum CMessageResult
{
    kMessageUnknown = 0,
    kMessageNotified,
};

class CBaseObject
{
public:
    CBaseObject() = default;
    CBaseObject(const CBaseObject&) = delete;
    CBaseObject& operator=(const CBaseObject&) = delete;
    virtual ~CBaseObject() = default;

    void remember() { ++nbReference; }
    void forget();
    long getNbReference() const { return nbReference; }

    // A message from `sender`; the base knows none.
    virtual CMessageResult notify(CBaseObject* sender, const char* message);

private:
    long nbReference = 1;
};

} // namespace VSTGUI
