// The base of the host tests' own effects, built as other makers build
// theirs: one audio input and one audio output (stereo, or mono when the host
// arranges it), no edit controller, no settings, each block handed to processChannel one
// channel at a time.
#pragma once

#include "vst/audioeffect.h"
#include "vst/pluginfactory.h"

#include <initializer_list>
#include <utility>

namespace test_modules
{

class TestEffect : public Steinberg::Vst::AudioEffect
{
public:
    Steinberg::tresult PLUGIN_API initialize(Steinberg::FUnknown* context) override;
    Steinberg::tresult PLUGIN_API process(Steinberg::Vst::ProcessData& data) override;
    // No settings to keep: the state is empty.
    Steinberg::tresult PLUGIN_API setState(Steinberg::IBStream*) override
    {
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API getState(Steinberg::IBStream*) override
    {
        return Steinberg::kResultOk;
    }

protected:
    virtual void processChannel(Steinberg::int32 channel, const float* in, float* out,
                                Steinberg::int32 frames) = 0;
};

// A component class entry of this module's vendor.
Steinberg::PClassInfo2 effectClass(const Steinberg::FUID& id, const char* name);

// What GetPluginFactory returns: the module's one factory with these classes,
// shared while it lives, made afresh after its last release; null when it
// cannot be made.
Steinberg::IPluginFactory* moduleFactory(
    std::initializer_list<std::pair<const Steinberg::PClassInfo2*, Steinberg::FactoryCreateFunc>>
        classes);

} // namespace test_modules
