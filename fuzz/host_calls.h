// The host calls that the host-sequence fuzzer makes, one byte each
// (modulo kCount), each followed by the bytes of its arguments in this
// order. Every byte choice below is taken modulo the count of its choices;
// a number is little-endian.
#pragma once

#include <cstdint>
#include <limits>

namespace ferrovane::fuzz
{

enum class HostCall : std::uint8_t
{
    // context: 0 the host application, 1 none, 2 an object that is no host.
    kInitialize,
    kInitializeController,
    // Connects the pair (or disconnects it, when connected).
    kConnect,
    // numIns (int8), numOuts (int8), then for each an arrangement: a byte
    // 0 mono, 1 stereo, 2 5.1, 3 none, 4 followed by any 64-bit mask; a null
    // array when the count byte is negative.
    kSetBusArrangements,
    // processMode (int32), size byte (0 32-bit, 1 64-bit, 2 any int32 after),
    // block-length byte (0 any int32 after, else that many samples times 16).
    kSetupProcessing,
    // state byte (bit 0).
    kSetActive,
    kSetProcessing,
    // instruction set byte (kInstructionSets), input and output bus count
    // bytes (0 to 3 each); for each bus, inputs first, a shape byte (bits 0-1
    // the channel count, bit 7 no channel array) and a silence byte (bit 0:
    // the silence flags follow as uint64); the length (choose 0 any int32
    // after, within four times the announced length; 1 a uint8 after; 2 the
    // announced length; 3 four times that); for each input channel its buffer
    // (0 its own, 1 none, 2 one of the buffers before, by the uint8 after);
    // for each output channel its buffer (0 its own, 1 none, 2 in place with
    // the first input bus's same channel, 3 crossed with its other channel of
    // the pair, 4 one of the buffers before, by the uint8 after); the input
    // level (kInputLevels, or a float after), a count of samples to replace
    // (0 to 3, each a buffer uint8, a position uint16 and kInsertedSamples);
    // then the changes byte (bit 0: none; the rest the number of queues
    // modulo 7), each queue an ID choice (0, 2, 3, 4, 1, else a uint32 after),
    // a point count (0 to 4) and per point a uint16 offset and a value
    // (kPointValues, then a uint8 after divided by 255, then a double after).
    kProcess,
    // stream byte (bit 0: reads succeed past the end), length byte, bytes.
    kSetState,
    // stream byte (bit 0: a null stream).
    kGetState,
    kTerminate,
    kTerminateController,
    // The host drops its reference and creates a new object in its place.
    kRelease,
    kReleaseController,
    // The component's current state handed to the controller, as hosts do.
    kMirrorState,
    // parameter ID (uint32), value (double).
    kSetParameter,
    kCount
};

// Levels of a block's input noise: from below the filters' guard and
// subnormal up to the largest floats.
inline constexpr float kInputLevels[] = {1.0f, 8.0f, 1e-36f, 1e-40f, 3e38f, 1e-3f, 0.0f};
// Samples put into a block's input at chosen places.
inline constexpr float kInsertedSamples[] = {std::numeric_limits<float>::quiet_NaN(),
                                             std::numeric_limits<float>::infinity(),
                                             -std::numeric_limits<float>::infinity(),
                                             std::numeric_limits<float>::denorm_min(),
                                             3e38f,
                                             -3e38f,
                                             -0.0f};
// Values of parameter changes beyond the normalized range among plain ones.
inline constexpr double kPointValues[] = {std::numeric_limits<double>::quiet_NaN(),
                                          std::numeric_limits<double>::infinity(),
                                          -std::numeric_limits<double>::infinity(),
                                          1e300,
                                          -1e300,
                                          0.0,
                                          0.5,
                                          1.0};

} // namespace ferrovane::fuzz
