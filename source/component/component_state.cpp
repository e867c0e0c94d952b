#include "component/component_state.h"

#include <bit>

namespace Steinberg::Vst
{

namespace
{

using Word = uint8[4];

void toLittleEndian(uint32 value, Word& bytes)
{
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<uint8>(value >> (8 * i));
}

uint32 fromLittleEndian(const Word& bytes)
{
    uint32 value = 0;
    for (int i = 0; i < 4; ++i)
        value |= static_cast<uint32>(bytes[i]) << (8 * i);
    return value;
}

void writeWord(IBStream& stream, uint32 value)
{
    Word bytes;
    toLittleEndian(value, bytes);
    stream.write(bytes, sizeof(bytes), nullptr);
}

bool readWord(IBStream& stream, uint32& value)
{
    Word bytes = {};
    if (stream.read(bytes, sizeof(bytes), nullptr) != kResultOk)
        return false;
    value = fromLittleEndian(bytes);
    return true;
}

} // namespace

tresult writeComponentState(IBStream& stream, const ComponentState& state)
{
    writeWord(stream, std::bit_cast<uint32>(state.drive));
    writeWord(stream, std::bit_cast<uint32>(state.driveGain));
    writeWord(stream, static_cast<uint32>(state.bypass));
    writeWord(stream, static_cast<uint32>(state.hq));
    writeWord(stream, static_cast<uint32>(state.bw));
    return kResultOk;
}

tresult readComponentState(IBStream& stream, ComponentState& state)
{
    uint32 words[5];
    for (uint32& word : words)
    {
        if (!readWord(stream, word))
            return kResultFalse;
    }
    state.drive = std::bit_cast<float>(words[0]);
    state.driveGain = std::bit_cast<float>(words[1]);
    state.bypass = static_cast<int32>(words[2]);
    state.hq = static_cast<int32>(words[3]);
    state.bw = static_cast<int32>(words[4]);
    return kResultOk;
}

} // namespace Steinberg::Vst
