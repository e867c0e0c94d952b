// Plugin: one instance of a CLAP plug-in, the engine behind the clap_plugin
// calls. It answers the calls of the thread they name and refuses a
// main-thread call from another thread when the host can tell
// (thread-check). Parameter events play at their frames: the block is cut
// at each event and the engine plays the pieces in turn, as it plays VST 3
// blocks ending there. The editor's edits reach the engine through a queue
// that process and flush drain, and go to the host as output events.
#pragma once

#include "clap/clap_editor.h"
#include "clap/clap_variants.h"
#include "clap/edit_queue.h"
#include "clap/ext/params.h"
#include "clap/ext/thread_check.h"
#include "dsp/clipper_engine.h"

#include <memory>

namespace ferrovane::clap
{

class Plugin
{
public:
    Plugin(const clap_host_t& host, const Variant& variant);
    ~Plugin();
    Plugin(const Plugin&) = delete;
    Plugin& operator=(const Plugin&) = delete;

    const clap_plugin_t* clapPlugin() const { return &plugin; }
    // The instance behind a clap_plugin of ours, or null.
    static Plugin* from(const clap_plugin_t* plugin);

    const clap_host_t& host;
    const Variant& variant;
    ClipperEngine engine;

    // True unless the host says this is not its main thread.
    bool onMainThread() const;
    bool isActive() const { return active; }

    // Plays every event of the list: parameter values on the engine, others
    // passed over.
    void applyEvents(const clap_input_events_t* events);
    void applyEvent(const clap_event_header_t& event);
    // The editor's edits waiting in the queue onto the engine, each also
    // pushed to `out` (may be null) as the host's parameter events; a
    // gesture's begin or end that `out` cannot take stays queued.
    void playEdits(const clap_output_events_t* out);

    // From the editor (main thread): queued for the next process or flush,
    // which the host is asked for. A full queue holds the latest value and
    // keeps gestures paired (EditQueue).
    void queueEdit(const Edit& edit);
    // Whether an edit of parameter id is queued and not yet played.
    bool editPending(std::uint32_t id) const;

    std::unique_ptr<Editor, EditorDeleter> editor;

private:
    static bool CLAP_ABI init(const clap_plugin_t* plugin);
    static void CLAP_ABI destroy(const clap_plugin_t* plugin);
    static bool CLAP_ABI activate(const clap_plugin_t* plugin, double sampleRate,
                                  std::uint32_t minFrames, std::uint32_t maxFrames);
    static void CLAP_ABI deactivate(const clap_plugin_t* plugin);
    static bool CLAP_ABI startProcessing(const clap_plugin_t* plugin);
    static void CLAP_ABI stopProcessing(const clap_plugin_t* plugin);
    static void CLAP_ABI reset(const clap_plugin_t* plugin);
    static clap_process_status CLAP_ABI process(const clap_plugin_t* plugin,
                                                const clap_process_t* process);
    static const void* CLAP_ABI getExtension(const clap_plugin_t* plugin, const char* id);
    static void CLAP_ABI onMainThreadCallback(const clap_plugin_t* plugin);

    clap_process_status play(const clap_process_t& process);
    // Asks the host for a flush, or else a process, to play queued edits.
    void requestPlay();

    clap_plugin_t plugin;
    const clap_host_thread_check_t* threadCheck = nullptr;
    const clap_host_params_t* hostParams = nullptr;
    bool active = false;
    EditQueue edits;
};

} // namespace ferrovane::clap
