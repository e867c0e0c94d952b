// The host context handed to IPluginBase::initialize: it names the host and
// creates the messages and attribute lists that plug-ins send each other.
#pragma once

#include "base/fobject.h"
#include "pluginterfaces/vst/ivsthostapplication.h"

#include <string>

namespace Steinberg::Vst::Hosting
{

class HostApplication : public FObject, public IHostApplication
{
public:
    // The name is ASCII; getName cuts it to 127 units.
    explicit HostApplication(std::string name = "Ferrovane Host");

    // kInvalidArgument for a null buffer.
    tresult PLUGIN_API getName(String128 name) override;
    // cid IMessage::iid or IAttributeList::iid makes a new object with one
    // reference and asks it for _iid; an interface it lacks gives kNoInterface,
    // any other cid kResultFalse, both with *obj null. A null cid, _iid or obj
    // gives kInvalidArgument.
    tresult PLUGIN_API createInstance(TUID cid, TUID _iid, void** obj) override;

    FUNKNOWN_METHODS(IHostApplication, FObject)

private:
    std::string name;
};

} // namespace Steinberg::Vst::Hosting
