// A MemoryStream that misbehaves on purpose, for testing how plug-ins cope
// with the streams of real hosts: reads or writes that fail beyond a byte
// limit, and reads that report success past the end of the data.
#pragma once

#include "hosting/memorystream.h"

namespace Steinberg::Vst::Hosting
{

struct StreamFaults
{
    static constexpr int64 kNoLimit = -1;

    // A read reaching beyond this many bytes from the start delivers the bytes
    // before the limit and returns failureResult.
    int64 readLimit = kNoLimit;
    // A write reaching beyond this many bytes from the start keeps the bytes
    // before the limit and returns failureResult.
    int64 writeLimit = kNoLimit;
    // A read that runs into the end of the data delivers what there is (the
    // count tells how much) yet reports kResultOk.
    bool readsSucceedPastEnd = false;
    tresult failureResult = kResultFalse;
};

class FaultyStream : public MemoryStream
{
public:
    explicit FaultyStream(StreamFaults faults, std::vector<uint8> bytes = {});

    tresult PLUGIN_API read(void* buffer, int32 numBytes, int32* numBytesRead) override;
    tresult PLUGIN_API write(void* buffer, int32 numBytes, int32* numBytesWritten) override;

private:
    // How many of numBytes from the current position stay within limit.
    int32 allowedBytes(int64 limit, int32 numBytes) const;

    StreamFaults faults;
};

} // namespace Steinberg::Vst::Hosting
