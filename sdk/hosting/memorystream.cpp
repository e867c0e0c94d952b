#include "hosting/memorystream.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>

namespace Steinberg::Vst::Hosting
{

namespace
{

// Resizes without letting an allocation failure escape through an interface.
bool resizeBytes(std::vector<uint8>& bytes, int64 size)
{
    if (size > MemoryStream::kMaxSize)
        return false;
    try
    {
        bytes.resize(static_cast<std::size_t>(size), 0);
        return true;
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
    catch (const std::length_error&)
    {
        return false;
    }
}

} // namespace

MemoryStream::MemoryStream(std::vector<uint8> bytes)
    : bytes(std::move(bytes))
{
}

tresult PLUGIN_API MemoryStream::read(void* buffer, int32 numBytes, int32* numBytesRead)
{
    if (numBytes < 0 || (buffer == nullptr && numBytes > 0))
        return kInvalidArgument;
    const auto size = static_cast<int64>(bytes.size());
    const int64 available = std::max<int64>(size - position, 0);
    const auto count = static_cast<int32>(std::min<int64>(numBytes, available));
    if (count > 0)
        std::memcpy(buffer, bytes.data() + position, static_cast<std::size_t>(count));
    position += count;
    if (numBytesRead != nullptr)
        *numBytesRead = count;
    return count == numBytes ? kResultOk : kResultFalse;
}

tresult PLUGIN_API MemoryStream::write(void* buffer, int32 numBytes, int32* numBytesWritten)
{
    if (numBytes < 0 || (buffer == nullptr && numBytes > 0))
        return kInvalidArgument;
    if (position > kMaxSize - numBytes)
        return kOutOfMemory;
    const int64 end = position + numBytes;
    if (end > static_cast<int64>(bytes.size()) && !resizeBytes(bytes, end))
        return kOutOfMemory;
    if (numBytes > 0)
        std::memcpy(bytes.data() + position, buffer, static_cast<std::size_t>(numBytes));
    position = end;
    if (numBytesWritten != nullptr)
        *numBytesWritten = numBytes;
    return kResultOk;
}

tresult PLUGIN_API MemoryStream::seek(int64 pos, int32 mode, int64* result)
{
    int64 base = 0;
    switch (mode)
    {
    case kIBSeekSet:
        base = 0;
        break;
    case kIBSeekCur:
        base = position;
        break;
    case kIBSeekEnd:
        base = static_cast<int64>(bytes.size());
        break;
    default:
        return kInvalidArgument;
    }
    if (pos < -base || pos > std::numeric_limits<int64>::max() - base)
        return kInvalidArgument;
    position = base + pos;
    if (result != nullptr)
        *result = position;
    return kResultOk;
}

tresult PLUGIN_API MemoryStream::tell(int64* pos)
{
    if (pos == nullptr)
        return kInvalidArgument;
    *pos = position;
    return kResultOk;
}

tresult PLUGIN_API MemoryStream::getStreamSize(int64& size)
{
    size = static_cast<int64>(bytes.size());
    return kResultOk;
}

tresult PLUGIN_API MemoryStream::setStreamSize(int64 size)
{
    if (size < 0)
        return kInvalidArgument;
    return resizeBytes(bytes, size) ? kResultOk : kOutOfMemory;
}

} // namespace Steinberg::Vst::Hosting
