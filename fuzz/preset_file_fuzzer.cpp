// Any bytes as a .vstpreset file for the command-line host's reader. A file
// is either refused with a ToolError or gives contents that encode to a file
// that reads back as the same contents (the class ID in upper case).
#include "common/tool_error.h"
#include "plugin/preset_file.h"

#include <cctype>
#include <cstdint>
#include <cstdlib>

namespace
{

using namespace ferrovane::host;

void check(bool condition)
{
    if (!condition)
        std::abort();
}

bool operator==(const PresetContents& a, const PresetContents& b)
{
    return a.classId == b.classId && a.componentState == b.componentState &&
           a.controllerState == b.controllerState;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    PresetContents contents;
    try
    {
        contents = decodePreset(Bytes(data, data + size), "input");
    }
    catch (const ToolError&)
    {
        return 0;
    }
    const PresetContents again = decodePreset(encodePreset(contents), "encoded");
    for (char& c : contents.classId)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    check(again == contents);
    return 0;
}
