/*
 * Checks the extensions of preset and picture outputs and throws UsageError for a wrong one,
 * looking at the name alone and not at the file.
 */
#include "command_line/file_names.h"

#include "audio/file_formats.h"
#include "common/tool_error.h"

#include <algorithm>
#include <cctype>

namespace ferrovane::host
{
namespace
{

// `lowerCase` must be in lower case already, since only the path's extension is converted.
bool hasExtension(const std::string& path, const std::string& lowerCase)
{
    std::string extension = extensionOf(path);
    // std::tolower is undefined for negative values, so the characters pass through unsigned char.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == lowerCase;
}

} // namespace

void requirePresetName(const std::string& path)
{
    if (!hasExtension(path, "vstpreset"))
        throw UsageError("a preset is written as NAME.vstpreset, not as \"" + path + "\"");
}

void requirePngName(const std::string& what, const std::string& path)
{
    if (!hasExtension(path, "png"))
        throw UsageError(what + " a PNG picture: name it *.png, not \"" + path + "\"");
}

} // namespace ferrovane::host
