// A module built as the SDK's examples are: the gain's edit controller is a
// class of its own that keeps no state (its getState is the base's
// kNotImplemented) and learns the value from the component's state. Beside
// it, an effect whose component will not give its state at all.

#include "controller_without_state.h"
#include "test_effect.h"

#include "pluginterfaces/base/ibstream.h"
#include "pluginterfaces/vst/ivstparameterchanges.h"
#include "vst/editcontroller.h"

#include <new>

namespace test_modules::controller_without_state
{
namespace
{

using namespace Steinberg;
using namespace Steinberg::Vst;

const FUID kGainId(0x5E7E0A11, 0x0000CCCC, 0x00000000, 0x00000001);
const FUID kGainControllerId(0x5E7E0A11, 0x0000CCCC, 0x00000000, 0x00000002);
const FUID kRefusesStateId(0x5E7E0A11, 0x0000CCCC, 0x00000000, 0x00000003);
constexpr ParamID kGainTag = 0;

// Reads the raw bytes of one ParamValue, the whole of the gain's state. The count is checked
// beside the result because a stream may report kResultOk for a short read. A null stream gives
// false.
bool readValue(IBStream* state, ParamValue& value)
{
    int32 got = 0;
    return state && state->read(&value, sizeof value, &got) == kResultOk && got == sizeof value;
}

class Gain : public TestEffect
{
public:
    // Stores the id that the component gives a host asking for its controller; it must match the
    // controller entry registered in GetPluginFactory.
    Gain() { setControllerClass(kGainControllerId); }

    tresult PLUGIN_API process(ProcessData& data) override
    {
        // Changes are taken before the base call, which returns early on a block without samples,
        // so such a block can still update the gain.
        if (IParameterChanges* changes = data.inputParameterChanges)
            for (int32 i = 0; i < changes->getParameterCount(); ++i)
            {
                IParamValueQueue* queue = changes->getParameterData(i);
                int32 offset = 0;
                ParamValue value = 0.0;
                // Only the last point counts and its offset is ignored: with points 0.2 and then
                // 0.8, the whole block is scaled by 0.8 * 2 = 1.6. An empty queue, another
                // parameter or a failed getPoint leaves the gain as it was.
                if (queue && queue->getParameterId() == kGainTag && queue->getPointCount() > 0 &&
                    queue->getPoint(queue->getPointCount() - 1, offset, value) == kResultOk)
                    normalized = value;
            }
        return TestEffect::process(data);
    }
    tresult PLUGIN_API setState(IBStream* state) override
    {
        return readValue(state, normalized) ? kResultOk : kResultFalse;
    }
    // Writes the bare value without header or version. Both setState and
    // GainController::setComponentState read this layout through readValue, so a change of format
    // has to reach all three. A short write counts as failure.
    tresult PLUGIN_API getState(IBStream* state) override
    {
        int32 written = 0;
        return state && state->write(&normalized, sizeof normalized, &written) == kResultOk &&
                       written == sizeof normalized
                   ? kResultOk
                   : kResultFalse;
    }

private:
    void processChannel(int32, const float* in, float* out, int32 frames) override
    {
        // The default of 0.5 gives a factor of 1.0, which leaves the audio unchanged; 1.0 doubles
        // it and 0 silences it.
        const auto factor = static_cast<float>(normalized * kGainRange);
        for (int32 i = 0; i < frames; ++i)
            out[i] = in[i] * factor;
    }

    // Starts from the same constant as the controller's parameter, so the two agree before any
    // state or change arrives.
    ParamValue normalized{kDefaultNormalized};
};

class GainController : public EditController
{
public:
    tresult PLUGIN_API initialize(FUnknown* context) override
    {
        const tresult result = EditController::initialize(context);
        if (result != kResultOk)
            return result;
        // The step count of 0 makes the parameter continuous. addParameter returns null when it
        // fails.
        return parameters.addParameter(u"Gain", nullptr, 0, kDefaultNormalized,
                                       ParameterInfo::kCanAutomate, kGainTag)
                   ? kResultOk
                   : kOutOfMemory;
    }
    tresult PLUGIN_API setComponentState(IBStream* state) override
    {
        // Read into a local first, so a failed read leaves the parameter untouched.
        ParamValue value = 0.0;
        if (!readValue(state, value))
            return kResultFalse;
        return setParamNormalized(kGainTag, value);
    }
};

// Copies its input, and has no state it will give.
class RefusesState : public TestEffect
{
public:
    // Replaces the base's version, which would report success with an empty state; setState is
    // still inherited and accepts anything.
    tresult PLUGIN_API getState(IBStream*) override { return kNotImplemented; }

private:
    void processChannel(int32, const float* in, float* out, int32 frames) override
    {
        for (int32 i = 0; i < frames; ++i)
            out[i] = in[i];
    }
};

FUnknown* createGain(void*)
{
    // Gain reaches FUnknown through several bases, so the cast names the one to go through; a
    // direct conversion would be ambiguous. A failed allocation stays null through the cast.
    return static_cast<IAudioProcessor*>(new (std::nothrow) Gain);
}

FUnknown* createGainController(void*)
{
    return static_cast<IEditController*>(new (std::nothrow) GainController);
}

FUnknown* createRefusesState(void*)
{
    return static_cast<IAudioProcessor*>(new (std::nothrow) RefusesState);
}

} // namespace
} // namespace test_modules::controller_without_state

extern "C" SMTG_EXPORT_SYMBOL Steinberg::IPluginFactory* PLUGIN_API GetPluginFactory()
{
    using namespace Steinberg;
    using namespace test_modules;
    using namespace test_modules::controller_without_state;
    static const PClassInfo2 gain = effectClass(kGainId, "Gain");
    // Listed under the controller category, so a host looking for audio effects passes over it and
    // reaches it by the id that Gain supplies.
    static const PClassInfo2 controller(kGainControllerId, PClassInfo::kManyInstances,
                                        kVstComponentControllerClass, "Gain Controller", 0, "", "",
                                        "1.0.0", kVstVersionString);
    static const PClassInfo2 refuses = effectClass(kRefusesStateId, "Refuses State");
    return moduleFactory(
        {{&gain, createGain}, {&controller, createGainController}, {&refuses, createRefusesState}});
}
