#pragma once

#include "audio/pending_file.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ferrovane::host
{

using Bytes = std::vector<std::uint8_t>;

// What a .vstpreset file carries for one plug-in: the component class ID in
// its 32-hex-digit text form, the component's state and, if present, the
// controller's state, each exactly as the plug-in wrote it.
struct PresetContents
{
    std::string classId;
    Bytes componentState;
    std::optional<Bytes> controllerState;
};

// The file layout: "VST3", format version 1, the class ID text, the offset of
// the chunk list; then the chunks' data; then "List", the entry count and one
// entry (ID, offset, size) per chunk. All integers little-endian.
Bytes encodePreset(const PresetContents& contents);

// Checks the whole file before anything is taken from it; throws ToolError
// naming `name` and what is wrong for a file that is not a preset, is
// truncated, or has no component state.
PresetContents decodePreset(const Bytes& file, const std::string& name);

PresetContents readPresetFile(const std::string& path);
// Writes through a temporary file, so that a failure leaves nothing behind.
void writePresetFile(const std::string& path, const PresetContents& contents);
// Writes into a pending file made beforehand, and commits it.
void writePresetFile(PendingFile& pending, const PresetContents& contents);
// Writes into a pending file made beforehand and leaves it pending, so that
// what else must be complete can be completed before it is committed.
void fillPresetFile(PendingFile& pending, const PresetContents& contents);

} // namespace ferrovane::host
