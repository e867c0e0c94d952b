#pragma once

#include <string>

namespace ferrovane::host
{

// Outputs that are not audio are named by their type (the extension in any
// case), so that a slip of the keyboard cannot turn an audio file into a
// preset or a picture. Each throws UsageError.
void requirePresetName(const std::string& path);
// `what` begins the message: "screenshot saves".
void requirePngName(const std::string& what, const std::string& path);

} // namespace ferrovane::host
