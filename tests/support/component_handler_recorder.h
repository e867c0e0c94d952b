// A component handler that answers every call with kResultOk and records it,
// so that tests can check what an edit controller reported to its host.
#pragma once

#include "base/fobject.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <vector>

namespace Steinberg::Vst::Hosting
{

struct HandlerCall
{
    enum Kind
    {
        kBeginEdit,
        kPerformEdit,
        kEndEdit,
        kRestartComponent
    };

    Kind kind;
    ParamID id = 0;         // the edits
    ParamValue value = 0.0; // performEdit
    int32 flags = 0;        // restartComponent

    bool operator==(const HandlerCall&) const = default;
};

class ComponentHandlerRecorder : public FObject, public IComponentHandler
{
public:
    tresult PLUGIN_API beginEdit(ParamID id) override;
    tresult PLUGIN_API performEdit(ParamID id, ParamValue valueNormalized) override;
    tresult PLUGIN_API endEdit(ParamID id) override;
    tresult PLUGIN_API restartComponent(int32 flags) override;

    // In the order the calls came.
    const std::vector<HandlerCall>& getCalls() const { return calls; }
    void clear() { calls.clear(); }

    FUNKNOWN_METHODS(IComponentHandler, FObject)

private:
    std::vector<HandlerCall> calls;
};

} // namespace Steinberg::Vst::Hosting
