// The base of a processing component: its bus lists, answered to the host
// through IComponent, and the class ID of its edit controller.
#pragma once

#include "base/fuid.h"
#include "vst/buslist.h"
#include "vst/componentbase.h"

#include "pluginterfaces/vst/ivstcomponent.h"

namespace Steinberg::Vst
{

class Component : public ComponentBase, public IComponent
{
public:
    Component();

    // The class ID that getControllerClassId reports.
    void setControllerClass(const FUID& cid) { controllerClass = cid; }

    // Each adds a bus at the end of its list and returns it, or null when it
    // could not be allocated.
    AudioBus* addAudioInput(const TChar* name, SpeakerArrangement arrangement,
                            BusType busType = kMain, int32 flags = BusInfo::kDefaultActive);
    AudioBus* addAudioOutput(const TChar* name, SpeakerArrangement arrangement,
                             BusType busType = kMain, int32 flags = BusInfo::kDefaultActive);
    EventBus* addEventInput(const TChar* name, int32 channels = 16, BusType busType = kMain,
                            int32 flags = BusInfo::kDefaultActive);
    EventBus* addEventOutput(const TChar* name, int32 channels = 16, BusType busType = kMain,
                             int32 flags = BusInfo::kDefaultActive);

    // Empty the audio lists, the event lists, or all four.
    void removeAudioBusses();
    void removeEventBusses();
    void removeAllBusses();

    // The list of a media type and direction; null for any other pair.
    BusList* getBusList(MediaType type, BusDirection dir);

    // IPluginBase
    tresult PLUGIN_API initialize(FUnknown* context) override;
    // Empties every bus list, then terminates the base.
    tresult PLUGIN_API terminate() override;

    // IComponent
    // kInvalidArgument for a null classId; kResultFalse when no controller
    // class has been set.
    tresult PLUGIN_API getControllerClassId(TUID classId) override;
    tresult PLUGIN_API setIoMode(IoMode mode) override;
    // 0 for an unknown media type or direction.
    int32 PLUGIN_API getBusCount(MediaType type, BusDirection dir) override;
    // kInvalidArgument for an unknown list or an index outside it.
    tresult PLUGIN_API getBusInfo(MediaType type, BusDirection dir, int32 index,
                                  BusInfo& bus) override;
    tresult PLUGIN_API getRoutingInfo(RoutingInfo& inInfo, RoutingInfo& outInfo) override;
    // kInvalidArgument for an unknown list or an index outside it.
    tresult PLUGIN_API activateBus(MediaType type, BusDirection dir, int32 index,
                                   TBool state) override;
    tresult PLUGIN_API setActive(TBool state) override;
    tresult PLUGIN_API setState(IBStream* state) override;
    tresult PLUGIN_API getState(IBStream* state) override;

    DEFINE_INTERFACES
    DEF_INTERFACE(IComponent)
    END_DEFINE_INTERFACES(ComponentBase)
    REFCOUNT_METHODS(ComponentBase)

protected:
    FUID controllerClass;
    BusList audioInputs;
    BusList audioOutputs;
    BusList eventInputs;
    BusList eventOutputs;
};

} // namespace Steinberg::Vst
