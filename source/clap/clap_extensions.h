// The plug-in's halves of the CLAP extensions, by their names.
#pragma once

namespace ferrovane::clap
{

// audio-ports, params, state, latency, tail, render and, from the editor,
// gui, timer-support and posix-fd-support; null for any other name.
const void* extensionNamed(const char* id);

} // namespace ferrovane::clap
