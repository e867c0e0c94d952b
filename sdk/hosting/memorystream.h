// A growable in-memory byte stream, as hosts hand to getState and setState.
#pragma once

#include "base/fobject.h"
#include "pluginterfaces/base/ibstream.h"

#include <vector>

namespace Steinberg::Vst::Hosting
{

// Like a file: reading stops at the end, writing past the end grows the
// stream, and seeking past the end is allowed (a later write fills the gap
// with zeros). A read that cannot deliver every byte asked for delivers what
// there is and reports kResultFalse. A write or size beyond kMaxSize, or one
// that cannot be allocated, gives kOutOfMemory and changes nothing. The out-pointers may be
// null.
class MemoryStream : public FObject, public IBStream, public ISizeableStream
{
public:
    // Far beyond any plug-in state; keeps a wild seek from asking for memory.
    static constexpr int64 kMaxSize = int64{1} << 31;

    MemoryStream() = default;
    explicit MemoryStream(std::vector<uint8> bytes);

    // kInvalidArgument for a negative count, or a null buffer with a count
    // above 0; nothing moves then.
    tresult PLUGIN_API read(void* buffer, int32 numBytes, int32* numBytesRead) override;
    tresult PLUGIN_API write(void* buffer, int32 numBytes, int32* numBytesWritten) override;
    // kInvalidArgument for an unknown mode or a position before the start;
    // the position stays where it was.
    tresult PLUGIN_API seek(int64 pos, int32 mode, int64* result) override;
    tresult PLUGIN_API tell(int64* pos) override;

    tresult PLUGIN_API getStreamSize(int64& size) override;
    // Cuts or zero-extends the bytes; the position stays. Negative sizes give
    // kInvalidArgument.
    tresult PLUGIN_API setStreamSize(int64 size) override;

    // What has been written, for the host to keep.
    const std::vector<uint8>& getData() const { return bytes; }
    int64 getPosition() const { return position; }
    // Back to the start, ready to be read.
    void rewind() { position = 0; }

    DEFINE_INTERFACES
    DEF_INTERFACE(IBStream)
    DEF_INTERFACE(ISizeableStream)
    END_DEFINE_INTERFACES(FObject)
    REFCOUNT_METHODS(FObject)

private:
    std::vector<uint8> bytes;
    int64 position = 0;
};

} // namespace Steinberg::Vst::Hosting
