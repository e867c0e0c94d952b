/*
 * Both overrides shorten the request to the part before the limit, let MemoryStream transfer it,
 * and only then pick the result, so a failing call can still move data.
 */
#include "support/faulty_stream.h"

#include <algorithm>

namespace Steinberg::Vst::Hosting
{

FaultyStream::FaultyStream(StreamFaults faults, std::vector<uint8> bytes)
    : MemoryStream(std::move(bytes))
    , faults(faults)
{
}

int32 FaultyStream::allowedBytes(int64 limit, int32 numBytes) const
{
    if (limit == StreamFaults::kNoLimit)
        return numBytes;
    // With limit 6 and position 4, a request for 4 bytes is cut to 2; from position 6 onwards the
    // clamp gives 0, not a negative count.
    return static_cast<int32>(std::clamp<int64>(limit - getPosition(), 0, numBytes));
}

tresult PLUGIN_API FaultyStream::read(void* buffer, int32 numBytes, int32* numBytesRead)
{
    if (numBytes < 0 || (buffer == nullptr && numBytes > 0))
        return kInvalidArgument;
    const int32 allowed = allowedBytes(faults.readLimit, numBytes);
    tresult result = MemoryStream::read(buffer, allowed, numBytesRead);
    // Tested before readsSucceedPastEnd, so that option cannot hide a failure caused by the limit.
    if (allowed < numBytes)
        return faults.failureResult;
    if (result == kResultFalse && faults.readsSucceedPastEnd)
        return kResultOk;
    return result;
}

tresult PLUGIN_API FaultyStream::write(void* buffer, int32 numBytes, int32* numBytesWritten)
{
    if (numBytes < 0 || (buffer == nullptr && numBytes > 0))
        return kInvalidArgument;
    const int32 allowed = allowedBytes(faults.writeLimit, numBytes);
    tresult result = MemoryStream::write(buffer, allowed, numBytesWritten);
    return allowed < numBytes ? faults.failureResult : result;
}

} // namespace Steinberg::Vst::Hosting
