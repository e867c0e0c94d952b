// ClipperEngine: the clipper's block processing for every plug-in format. It
// owns the five processing values, the channels' oversampling filters and
// the whole block loop; the VST 3 component, the LV2 and the CLAP plug-ins
// only translate their host's parameters and buffers to it.
#pragma once

#include "dsp/channel_routes.h"
#include "dsp/drive_gain.h"
#include "parameter_table.h"

#include <atomic>
#include <cstdint>

namespace ferrovane
{

// A switch (Bypass, HQ, BW) is on when its normalized value is above 0.5.
constexpr bool switchIsOn(double normalized)
{
    return normalized > 0.5;
}

// The largest drive gain, in magnitude, that a restored state may hold: 24 dB
// above the largest the Drive law gives. The engine only makes gains of that
// law; a larger one comes from damaged bytes and would play far beyond full
// scale.
inline constexpr float kLargestStoredDriveGain = 16.0f;

// The five values as a saved state holds them; the gain is stored beside
// Drive, not derived from it.
struct EngineValues
{
    double drive = kDriveParameter.defaultNormalized;
    double driveGain = driveGainFromDrive(kDriveParameter.defaultNormalized);
    bool bypass = switchIsOn(kBypassParameter.defaultNormalized);
    bool hq = switchIsOn(kHQParameter.defaultNormalized);
    bool bw = switchIsOn(kBWParameter.defaultNormalized);
};

// One block as the host lays it out: a pointer per channel (any of them may
// be null), played from frame `offset` on for `frames` frames.
struct EngineBlock
{
    const float* const* inputs = nullptr;
    int inputChannels = 0;
    float* const* outputs = nullptr;
    int outputChannels = 0;
    std::uint32_t offset = 0;
    std::uint32_t frames = 0;
    // One bit per input channel that the host marks silent (VST 3); 0 where a
    // format has no such marks.
    std::uint64_t inputSilence = 0;
};

class ClipperEngine
{
public:
    // Channels there are filters for.
    static constexpr int kChannels = 2;

    // One parameter's new normalized value; other IDs change nothing. Drive
    // is held to 0..1 and a NaN Drive is ignored (either would give an
    // infinite or NaN gain); a switch is on above 0.5.
    void setNormalized(std::uint32_t id, double normalized);
    // The same with Drive on its shown scale, -18 to +18 dB, held to it.
    void setPlain(std::uint32_t id, double plain);
    // The parameter's value, normalized (a switch as 0 or 1); 0 for other IDs.
    double normalized(std::uint32_t id) const;

    EngineValues values() const;
    // A saved state's values. A Drive or gain that is not finite, or a gain
    // beyond kLargestStoredDriveGain, would turn every later block into NaN
    // or full-scale noise: such values are refused, false, with every value
    // kept.
    bool restore(const EngineValues& values);

    // Plays one block and returns the output's silence bits. A block with
    // input silence bits leaves every output silent (in place, untouched)
    // and reports the input's bits. Otherwise each output channel plays its
    // input: copied when bypassed, else through the route that HQ and BW
    // choose. An output without an input, or beyond the filters, is left
    // silent. Channels play one after the other, so a buffer that is one
    // channel's input and a later channel's output is read before it is
    // written. Never allocates, locks or waits.
    std::uint64_t process(const EngineBlock& block);
    // The filters as new, the values as they are (a CLAP host's reset);
    // only from the thread that calls process.
    void reset();

private:
    void processFrames(const EngineBlock& block, std::uint32_t offset, int n);

    // Written by the processing thread and, through restore, by another one
    // while blocks play: each is read and written whole.
    std::atomic<double> drive{EngineValues{}.drive};
    std::atomic<double> driveGain{EngineValues{}.driveGain};
    std::atomic<bool> bypass{EngineValues{}.bypass};
    std::atomic<bool> hq{EngineValues{}.hq};
    std::atomic<bool> bw{EngineValues{}.bw};
    ChannelFilters filters[kChannels];

    static_assert(std::atomic<double>::is_always_lock_free &&
                  std::atomic<bool>::is_always_lock_free);
};

} // namespace ferrovane
