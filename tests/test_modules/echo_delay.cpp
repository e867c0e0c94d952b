/*
 * Passes each channel through its own ring buffer and mixes two earlier samples from it. The rings
 * and write positions carry over from block to block, so block size does not affect the output,
 * and setActive clears them.
 */
#include "echo_delay.h"
#include "test_effect.h"

#include <new>
#include <vector>

namespace test_modules::echo_delay
{
namespace
{

using namespace Steinberg;
using namespace Steinberg::Vst;

// The furthest look-back is 64 + 480 = 544 frames, and the current sample needs a slot too, hence
// 545. With one fewer, the echo would read the sample just written.
constexpr int kHistory = kLatency + kEchoFrames + 1;

class EchoDelay : public TestEffect
{
public:
    // Two rings cover the stereo bus; processChannel indexes them by channel without a check.
    EchoDelay()
        : history(2, std::vector<float>(kHistory))
        , positions(2, 0)
    {
    }

    tresult PLUGIN_API setActive(TBool state) override
    {
        // Runs on activation and deactivation alike, so no echo of an earlier run is heard in the
        // next.
        for (auto& channel : history)
            channel.assign(kHistory, 0.0f);
        positions.assign(positions.size(), 0);
        return TestEffect::setActive(state);
    }
    uint32 PLUGIN_API getLatencySamples() override { return kLatency; }
    uint32 PLUGIN_API getTailSamples() override
    {
#ifdef ECHO_DELAY_INFINITE_TAIL
        return kInfiniteTail;
#else
        return kEchoFrames;
#endif
    }

private:
    void processChannel(int32 channel, const float* in, float* out, int32 frames) override
    {
        std::vector<float>& past = history[static_cast<std::size_t>(channel)];
        int& at = positions[static_cast<std::size_t>(channel)];
        for (int32 i = 0; i < frames; ++i)
        {
            // The input is stored before out[i] is written, so both pointers may refer to the same
            // buffer.
            past[static_cast<std::size_t>(at)] = in[i];
            const auto back = [&](int frames_)
            {
                // Adding kHistory keeps the dividend from going negative: at position 0, 64 frames
                // back is (0 + 545 - 64) % 545 = 481.
                return past[static_cast<std::size_t>((at + kHistory - frames_) % kHistory)];
            };
            out[i] = back(kLatency) + kEchoGain * back(kLatency + kEchoFrames);
            at = (at + 1) % kHistory;
        }
    }

    std::vector<std::vector<float>> history;
    std::vector<int> positions;
};

const FUID kEchoDelayId(0x5E7E0A11, 0x0000BBBB, 0x00000000, 0x00000001);

FUnknown* createEchoDelay(void*)
{
    return static_cast<IAudioProcessor*>(new (std::nothrow) EchoDelay);
}

} // namespace
} // namespace test_modules::echo_delay

extern "C" SMTG_EXPORT_SYMBOL Steinberg::IPluginFactory* PLUGIN_API GetPluginFactory()
{
    using namespace test_modules;
    static const Steinberg::PClassInfo2 entry = effectClass(echo_delay::kEchoDelayId, "Echo Delay");
    return moduleFactory({{&entry, echo_delay::createEchoDelay}});
}
