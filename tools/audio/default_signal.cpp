/*
 * Builds a test signal in which every sample is computed from its time in seconds. A sweep and
 * then a chord go equally to both channels, and short panned hits are added on top. The sweep,
 * kick and chord are pure functions of time; only the click noise carries state, which advances
 * once per hit sample, so loop order affects the output.
 */
#include "audio/default_signal.h"

#include "audio/default_sample_rate.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace ferrovane::host
{
namespace
{

constexpr double kSeconds = 4.0;

constexpr double kSweepEnd = 3.4;
constexpr double kSweepLow = 30.0;
constexpr double kSweepHigh = 15000.0;
constexpr double kSweepLevel = 0.5;
constexpr double kFade = 0.02;

constexpr int kHitCount = 5;
constexpr double kFirstHit = 0.3;
// Hits start at 0.3, 1.0, 1.7, 2.4 and 3.1 s; as each is cut after 0.5 s, they never overlap, and
// the last rings 0.2 s into the chord.
constexpr double kHitSpacing = 0.7;

constexpr double kChordStart = 3.4;
constexpr double kChordLevel = 0.6;

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// A small linear congruential generator: the same noise on every platform.
class Noise
{
public:
    double next()
    {
        state = state * 1664525u + 1013904223u;
        // The top 24 bits over 2^23 span 0 to just under 2, so the result lies in [-1, 1).
        return static_cast<double>(state >> 8) / static_cast<double>(1u << 23) - 1.0;
    }

private:
    std::uint32_t state{0x2545F491u};
};

double fadeGain(double t, double start, double end)
{
    if (t < start || t >= end)
        return 0.0;
    // The smallest of the two ramps and 1 wins: 0.005 s after start gives 0.005 / 0.02 = 0.25.
    return std::min({1.0, (t - start) / kFade, (end - t) / kFade});
}

// Exponential sweep: the phase is the integral of a frequency that grows
// by the same factor every second.
double sweep(double t)
{
    const double rate = std::log(kSweepHigh / kSweepLow) / kSweepEnd;
    const double phase = kTwoPi * kSweepLow * (std::exp(rate * t) - 1.0) / rate;
    return kSweepLevel * fadeGain(t, 0.0, kSweepEnd) * std::sin(phase);
}

// A kick: a sine whose pitch falls from 140 Hz to 45 Hz, decaying fast.
double kick(double age)
{
    const double pitchDecay = 0.03;
    const double phase =
        kTwoPi * (45.0 * age + 95.0 * pitchDecay * (1.0 - std::exp(-age / pitchDecay)));
    return 0.9 * std::exp(-age / 0.12) * std::sin(phase);
}

double chord(double t)
{
    const double gain = kChordLevel * fadeGain(t, kChordStart, kSeconds);
    return gain * (std::sin(kTwoPi * 110.0 * t) + 0.7 * std::sin(kTwoPi * 164.81 * t));
}

} // namespace

AudioBuffer defaultSignal()
{
    const auto frames = static_cast<std::size_t>(kDefaultSampleRate * kSeconds);
    AudioBuffer audio;
    audio.sampleRate = kDefaultSampleRate;
    audio.channels.assign(2, std::vector<float>(frames));

    Noise noise;
    for (std::size_t i = 0; i < frames; ++i)
    {
        const double t = static_cast<double>(i) / kDefaultSampleRate;
        double left = sweep(t) + chord(t);
        double right = left;
        for (int hit = 0; hit < kHitCount; ++hit)
        {
            const double age = t - (kFirstHit + hit * kHitSpacing);
            if (age < 0.0 || age > 0.5)
                continue;
            const double click = 0.5 * std::exp(-age / 0.004) * noise.next();
            const double sound = kick(age) + click;
            // Alternate hits lean left and right.
            const double pan = hit % 2 == 0 ? 0.75 : 0.25;
            // Equal-power panning: at 0.75 the gains are about 0.71 and 1.22, whose squares sum to
            // 2, as at the centre.
            left += sound * std::sqrt(1.0 - pan) * std::numbers::sqrt2;
            right += sound * std::sqrt(pan) * std::numbers::sqrt2;
        }
        audio.channels[0][i] = static_cast<float>(left);
        audio.channels[1][i] = static_cast<float>(right);
    }
    return audio;
}

} // namespace ferrovane::host
