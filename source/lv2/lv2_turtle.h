// The bundle's Turtle files, written from the port table (and through it
// from the parameter table), so that no second list of ports exists.
#pragma once

#include <ostream>

namespace ferrovane::lv2
{

// File names inside the bundle.
inline constexpr const char* kManifestFile = "manifest.ttl";
inline constexpr const char* kPluginsFile = "ferrovane.ttl";
inline constexpr const char* kUiFile = "ferrovane_ui.ttl";

// What the host reads first: the two plug-ins and the UI, with their binary.
void writeManifest(std::ostream& out);
// Both plug-ins: names, maintainer, licence, version, features and ports.
void writePlugins(std::ostream& out);
// The X11 UI: its features and extension data.
void writeUi(std::ostream& out);

} // namespace ferrovane::lv2
