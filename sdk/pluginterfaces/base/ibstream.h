// Byte streams that the host hands over for saving and restoring state.
#pragma once

#include "pluginterfaces/base/funknown.h"

namespace Steinberg
{

class IBStream : public FUnknown
{
public:
    enum IStreamSeekMode
    {
        kIBSeekSet = 0, // from the start
        kIBSeekCur,     // from the current position
        kIBSeekEnd      // from the end
    };

    // The out-pointers may be null when the caller does not want the result.
    virtual tresult PLUGIN_API read(void* buffer, int32 numBytes,
                                    int32* numBytesRead = nullptr) = 0;
    virtual tresult PLUGIN_API write(void* buffer, int32 numBytes,
                                     int32* numBytesWritten = nullptr) = 0;
    virtual tresult PLUGIN_API seek(int64 pos, int32 mode, int64* result = nullptr) = 0;
    virtual tresult PLUGIN_API tell(int64* pos) = 0;

    static constexpr TUID iid = INLINE_UID(0xC3BF6EA2, 0x30994752, 0x9B6BF990, 0x1EE33E9B);
};

// Queried from an IBStream; a separate interface, not derived from IBStream.
class ISizeableStream : public FUnknown
{
public:
    virtual tresult PLUGIN_API getStreamSize(int64& size) = 0;
    virtual tresult PLUGIN_API setStreamSize(int64 size) = 0;

    static constexpr TUID iid = INLINE_UID(0x04F9549E, 0xE02F4E6E, 0x87E86A87, 0x47F4E17F);
};

} // namespace Steinberg
