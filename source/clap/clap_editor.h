// Editor: the gui extension's editor, the VST 3 editor itself shown in the
// host's window. As the LV2 UI does, it runs QTZ_EditorView against an edit
// controller of its own, whose component handler queues the edits for the
// plug-in; a timer brings values the host set into the controller, which
// moves the controls. On Linux the window's events and its timers come
// from the host's main loop through timer-support and posix-fd-support; on
// Windows from the message loop of the host's user-interface thread (window
// timers).
#pragma once

#include <cstdint>

namespace ferrovane::clap
{

// The module's editor resources, once the module is initialised.
void prepareEditorResources();

// gui, on Linux also timer-support and posix-fd-support; null for any
// other name.
const void* editorExtension(const char* id);

class Editor;
// Closes and frees an editor (the plug-in's hold on it).
struct EditorDeleter
{
    void operator()(Editor* editor) const;
};

} // namespace ferrovane::clap
