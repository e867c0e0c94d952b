#include "plugin/text.h"

#include "base/ustring.h"

#include <vector>

namespace ferrovane::host
{

std::string toUtf8(const Steinberg::char16* text, Steinberg::int32 maxUnits)
{
    if (text == nullptr || maxUnits <= 0)
        return {};
    // Each UTF-16 unit takes at most three UTF-8 bytes (a surrogate pair, two
    // units, takes four).
    std::vector<Steinberg::char8> buffer(static_cast<std::size_t>(maxUnits) * 3 + 1);
    const auto length = Steinberg::utf16ToUtf8(
        buffer.data(), static_cast<Steinberg::int32>(buffer.size()), text, maxUnits);
    return std::string(buffer.data(), static_cast<std::size_t>(length));
}

std::u16string toUtf16(const std::string& text)
{
    std::vector<Steinberg::char16> buffer(text.size() + 1);
    const auto length =
        Steinberg::utf8ToUtf16(buffer.data(), static_cast<Steinberg::int32>(buffer.size()),
                               text.c_str(), static_cast<Steinberg::int32>(text.size()));
    return std::u16string(buffer.data(), static_cast<std::size_t>(length));
}

} // namespace ferrovane::host
