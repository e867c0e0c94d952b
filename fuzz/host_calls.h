// The host calls that the host-sequence fuzzer makes, one byte each
// (modulo kCount), each followed by the bytes of its arguments in this
// order. Every byte choice below is taken modulo the count of its choices;
// a number is little-endian.
#pragma once

#include <cstdint>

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
    // See the fuzzer's block reader.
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

} // namespace ferrovane::fuzz
