// Speakers and speaker arrangements (bit sets of speakers).
#pragma once

#include "pluginterfaces/vst/vsttypes.h"

namespace Steinberg
{
namespace Vst
{

static constexpr Speaker kSpeakerL = 1 << 0;
static constexpr Speaker kSpeakerR = 1 << 1;
static constexpr Speaker kSpeakerC = 1 << 2;
static constexpr Speaker kSpeakerM = 1 << 19;

namespace SpeakerArr
{

static constexpr SpeakerArrangement kEmpty = 0;
static constexpr SpeakerArrangement kMono = kSpeakerM;
static constexpr SpeakerArrangement kStereo = kSpeakerL | kSpeakerR;

// Number of channels of an arrangement: one per speaker bit.
inline constexpr int32 getChannelCount(SpeakerArrangement arr)
{
    int32 count = 0;
    for (; arr != 0; arr &= arr - 1)
        ++count;
    return count;
}

} // namespace SpeakerArr
} // namespace Vst
} // namespace Steinberg
