#pragma once

#include "audio/audio_buffer.h"

namespace ferrovane::host
{

// The signal `render` uses when it is given no input file: four seconds of
// 48 kHz stereo, generated the same way on every run: a sine sweep across the
// audio band, five drum-like hits panned left and right, and a loud low
// chord at the end. Its peaks go past full scale, so that a clipper has work.
AudioBuffer defaultSignal();

} // namespace ferrovane::host
