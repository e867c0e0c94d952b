#pragma once

#include "audio/default_sample_rate.h"
#include "plugin/plugin_module.h"
#include "plugin/preset_file.h"

#include "base/smartpointer.h"
#include "hosting/componentconnection.h"
#include "hosting/componenthandler.h"
#include "hosting/hostapplication.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <memory>
#include <optional>
#include <string>

namespace ferrovane::host
{

// The processing set-up a command asks for.
struct ProcessingSetup
{
    int channels{2};
    double sampleRate{kDefaultSampleRate};
    int maxBlockSize{512};
    Steinberg::int32 processMode{Steinberg::Vst::kOffline};
};

// One plug-in instance, created and wired up the way a DAW does it: the
// audio module class's component and its edit controller (a class of its own,
// or the component itself), both initialized with the host context,
// connected, the controller handed the component's state. The destructor
// undoes it all in reverse. Every refusal by the plug-in throws ToolError.
class PluginInstance
{
public:
    // `audioClass` is one of the module's classes. Without a controller the
    // component stands alone, as a second instance that only processes.
    PluginInstance(std::shared_ptr<PluginModule> module, const ClassEntry& audioClass,
                   bool withController = true);
    ~PluginInstance();

    PluginInstance(const PluginInstance&) = delete;
    PluginInstance& operator=(const PluginInstance&) = delete;

    Steinberg::Vst::IComponent* component() const { return componentPtr; }
    Steinberg::Vst::IAudioProcessor* processor() const { return processorPtr; }
    // Null for a plug-in without an edit controller.
    Steinberg::Vst::IEditController* controller() const { return controllerPtr; }
    const ClassEntry& audioClass() const { return classEntry; }
    const PluginModule& module() const { return *modulePtr; }
    const std::shared_ptr<PluginModule>& sharedModule() const { return modulePtr; }

    // Bus arrangements (mono or stereo in and out), set-up, activation and
    // setProcessing (true); stopProcessing, or the destructor, undoes them.
    void startProcessing(const ProcessingSetup& setup);
    void stopProcessing();

    // Both states, for a .vstpreset.
    PresetContents saveState() const;
    // Refuses a preset of another class; hands the component state to the
    // component, then the component state and the controller state to the
    // controller, as a host loading a preset does.
    void loadState(const PresetContents& preset, const std::string& name);
    // Hands the component's state to the controller, so that what the
    // controller shows is what the component took (a value between a
    // switch's steps may be read differently by the two).
    void showComponentStateInController();

private:
    void create(bool withController);
    void connectAndSync();
    void teardown();

    std::shared_ptr<PluginModule> modulePtr;
    ClassEntry classEntry;
    Steinberg::IPtr<Steinberg::Vst::Hosting::HostApplication> hostApplication;
    Steinberg::IPtr<Steinberg::Vst::Hosting::ComponentHandler> componentHandler;
    Steinberg::IPtr<Steinberg::Vst::IComponent> componentPtr;
    Steinberg::IPtr<Steinberg::Vst::IAudioProcessor> processorPtr;
    Steinberg::IPtr<Steinberg::Vst::IEditController> controllerPtr;
    bool componentInitialized{false};
    bool controllerInitialized{false};
    bool separateController{false};
    Steinberg::Vst::Hosting::ComponentConnection connection;
    bool active{false};
    bool processing{false};
};

// The instance a command works on: the bundle loaded, the audio class that
// `classChoice` names (PluginModule::audioClass) created, then the preset (if
// any) handed to it.
std::unique_ptr<PluginInstance> openInstance(const std::string& bundle,
                                             const std::optional<std::string>& classChoice,
                                             const std::optional<PresetContents>& preset,
                                             const std::string& presetName);

} // namespace ferrovane::host
