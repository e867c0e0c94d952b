#include "hosting/hostapplication.h"

#include "base/ustring.h"
#include "hosting/hostattributelist.h"
#include "hosting/hostmessage.h"

namespace Steinberg::Vst::Hosting
{

namespace
{

// Hands the caller the requested interface of a new object; the creation
// reference is dropped either way, so a refused interface leaves nothing.
tresult answer(FUnknown* created, const TUID _iid, void** obj)
{
    tresult result = created->queryInterface(_iid, obj);
    created->release();
    if (result != kResultOk)
        *obj = nullptr;
    return result;
}

} // namespace

HostApplication::HostApplication(std::string name)
    : name(std::move(name))
{
}

tresult PLUGIN_API HostApplication::getName(String128 buffer)
{
    if (buffer == nullptr)
        return kInvalidArgument;
    widenAscii(buffer, kString128Units, name.c_str());
    return kResultOk;
}

tresult PLUGIN_API HostApplication::createInstance(TUID cid, TUID _iid, void** obj)
{
    if (cid == nullptr || _iid == nullptr || obj == nullptr)
        return kInvalidArgument;
    *obj = nullptr;
    if (iidEqual(cid, IMessage::iid))
        return answer(static_cast<IMessage*>(new HostMessage), _iid, obj);
    if (iidEqual(cid, IAttributeList::iid))
        return answer(static_cast<IAttributeList*>(new HostAttributeList), _iid, obj);
    return kResultFalse;
}

} // namespace Steinberg::Vst::Hosting
