// A module of several effects, as collections of them ship: each audio class
// scales its input by its own factor, so that the audio shows which class the
// host created. A class of another category sits among them, as an edit
// controller's entry would.

#include "test_effect.h"

#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <new>

namespace test_modules
{
namespace
{

using namespace Steinberg;
using namespace Steinberg::Vst;

class ScaleEffect : public TestEffect
{
public:
    explicit ScaleEffect(float factor_)
        : factor(factor_)
    {
    }

private:
    void processChannel(int32, const float* in, float* out, int32 frames) override
    {
        for (int32 i = 0; i < frames; ++i)
            out[i] = in[i] * factor;
    }

    float factor;
};

template <int Numerator, int Denominator>
FUnknown* createScale(void*)
{
    return static_cast<IAudioProcessor*>(new (std::nothrow) ScaleEffect(
        static_cast<float>(Numerator) / static_cast<float>(Denominator)));
}

const FUID kHalfId(0x5E7E0A11, 0x0000AAAA, 0x00000000, 0x00000001);
const FUID kNotAnEffectId(0x5E7E0A11, 0x0000AAAA, 0x00000000, 0x00000002);
const FUID kInvertId(0x5E7E0A11, 0x0000AAAA, 0x00000000, 0x00000003);
const FUID kDoubleId(0x5E7E0A11, 0x0000AAAA, 0x00000000, 0x00000004);

FUnknown* createNothing(void*)
{
    return nullptr;
}

} // namespace
} // namespace test_modules

extern "C" SMTG_EXPORT_SYMBOL Steinberg::IPluginFactory* PLUGIN_API GetPluginFactory()
{
    using namespace Steinberg;
    using namespace test_modules;
    static const PClassInfo2 half = effectClass(kHalfId, "Half");
    static const PClassInfo2 notAnEffect(kNotAnEffectId, PClassInfo::kManyInstances,
                                         kVstComponentControllerClass, "Not An Effect", 0, "", "",
                                         "1.0.0", kVstVersionString);
    static const PClassInfo2 invert = effectClass(kInvertId, "Invert");
    static const PClassInfo2 twice = effectClass(kDoubleId, "Double");
    return moduleFactory({{&half, createScale<1, 2>},
                          {&notAnEffect, createNothing},
                          {&invert, createScale<-1, 1>},
                          {&twice, createScale<2, 1>}});
}
