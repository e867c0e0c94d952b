/*
 * Adapts the host's C calls to one instance: each entry point recovers the object from
 * plugin_data, checks what the call needs, and then acts on the engine. Audio passes from process
 * to play, which drains the editor's queued edits first and then renders the block in pieces
 * between events. Edits travel from queueEdit through the ring to playEdits, and values a full
 * ring held back return by way of the host's main-thread callback. init has to run before the
 * rest, because it finds the host extensions that the thread checks and requests use.
 */
#include "clap/clap_plugin.h"

#include "clap/clap_editor.h"
#include "clap/clap_extensions.h"
#include "clap/clap_parameters.h"

#include <algorithm>
#include <cstring>

namespace ferrovane::clap
{

Plugin::Plugin(const clap_host_t& host, const Variant& variant)
    : host(host)
    , variant(variant)
    , plugin{
          &variant.descriptor, this,           init,  destroy, activate,     deactivate,
          startProcessing,     stopProcessing, reset, process, getExtension, onMainThreadCallback}
{
}

Plugin::~Plugin() = default;

Plugin* Plugin::from(const clap_plugin_t* plugin)
{
    return plugin != nullptr ? static_cast<Plugin*>(plugin->plugin_data) : nullptr;
}

// Without the extension, or before init has fetched it, the answer is true, so callers treat an
// unknown thread as the right one.
bool Plugin::onMainThread() const
{
    return threadCheck == nullptr || threadCheck->is_main_thread == nullptr ||
           threadCheck->is_main_thread(&host);
}

bool Plugin::init(const clap_plugin_t* plugin)
{
    Plugin* self = from(plugin);
    if (self == nullptr)
        return false;
    const clap_host_t& host = self->host;
    if (host.get_extension != nullptr)
    {
        // CLAP forbids asking the host for extensions before init, so this cannot move to the
        // constructor.
        self->threadCheck = static_cast<const clap_host_thread_check_t*>(
            host.get_extension(&host, CLAP_EXT_THREAD_CHECK));
        self->hostParams =
            static_cast<const clap_host_params_t*>(host.get_extension(&host, CLAP_EXT_PARAMS));
    }
    // The thread can be tested only now that the extension is known; false makes init fail.
    return self->onMainThread();
}

void Plugin::destroy(const clap_plugin_t* plugin)
{
    delete from(plugin);
}

bool Plugin::activate(const clap_plugin_t* plugin, double sampleRate, std::uint32_t minFrames,
                      std::uint32_t maxFrames)
{
    // The rate test is written as a negated "greater than" so that NaN is refused along with zero
    // and negative rates. A second activate without a deactivate between them is refused too.
    Plugin* self = from(plugin);
    // Activation changes nothing in the processing, as the VST 3
    // component's setActive does not.
    if (self == nullptr || !self->onMainThread() || self->active || !(sampleRate > 0.0) ||
        maxFrames == 0 || minFrames > maxFrames)
        return false;
    self->active = true;
    return true;
}

void Plugin::deactivate(const clap_plugin_t* plugin)
{
    Plugin* self = from(plugin);
    if (self != nullptr && self->onMainThread())
        self->active = false;
}

bool Plugin::startProcessing(const clap_plugin_t* plugin)
{
    const Plugin* self = from(plugin);
    return self != nullptr && self->active;
}

void Plugin::stopProcessing(const clap_plugin_t*)
{
}

void Plugin::reset(const clap_plugin_t* plugin)
{
    // The engine alone is reset; edits still in the queue play with the next block.
    if (Plugin* self = from(plugin))
        self->engine.reset();
}

clap_process_status Plugin::process(const clap_plugin_t* plugin, const clap_process_t* process)
{
    Plugin* self = from(plugin);
    // Refused before play, so an inactive instance leaves its queued edits in place.
    if (self == nullptr || process == nullptr || !self->active)
        return CLAP_PROCESS_ERROR;
    return self->play(*process);
}

clap_process_status Plugin::play(const clap_process_t& process)
{
    // Edits go first, so a host event for the same parameter in this block is applied later and
    // wins.
    playEdits(process.out_events);

    EngineBlock block;
    if (process.audio_inputs != nullptr && process.audio_inputs_count > 0)
    {
        // The first port alone is read, as 32-bit samples; a null data32 counts as no channels.
        const clap_audio_buffer_t& in = process.audio_inputs[0];
        block.inputs = in.data32;
        block.inputChannels = in.data32 != nullptr ? static_cast<int>(in.channel_count) : 0;
    }
    if (process.audio_outputs != nullptr && process.audio_outputs_count > 0)
    {
        clap_audio_buffer_t& out = process.audio_outputs[0];
        block.outputs = out.data32;
        block.outputChannels = out.data32 != nullptr ? static_cast<int>(out.channel_count) : 0;
        // No output channel is claimed constant. A bit left set would let the host take one sample
        // for the whole channel.
        out.constant_mask = 0;
    }

    const clap_input_events_t* events = process.in_events;
    const std::uint32_t count =
        events != nullptr && events->size != nullptr && events->get != nullptr
            ? events->size(events)
            : 0;
    const std::uint32_t frames = process.frames_count;
    std::uint32_t played = 0;
    // The channel pointers stay at the start of the block; each piece moves only offset and
    // length.
    const auto playUntil = [&](std::uint32_t end)
    {
        block.offset = played;
        block.frames = end - played;
        engine.process(block);
        played = end;
    };
    for (std::uint32_t i = 0; i < count; ++i)
    {
        const clap_event_header_t* event = events->get(events, i);
        if (event == nullptr)
            continue;
        // An event beyond the block, or out of order, plays where the block
        // has got to.
        const std::uint32_t at = std::min(event->time, frames);
        // With 512 frames and events at 0, 100, 100 and 600, the first is applied at once, the
        // second after frames 0 to 99, the third without another cut. The last is clamped to 512,
        // so it follows the final piece and is heard from the next block.
        if (at > played)
            playUntil(at);
        applyEvent(*event);
    }
    // A block of zero frames still reaches the engine once, while a block already played to its
    // end gets no empty extra piece.
    if (played < frames || frames == 0)
        playUntil(frames);
    return CLAP_PROCESS_CONTINUE;
}

void Plugin::applyEvents(const clap_input_events_t* events)
{
    if (events == nullptr || events->size == nullptr || events->get == nullptr)
        return;
    // Event times are ignored here: the values are applied in list order, with no audio between
    // them.
    const std::uint32_t count = events->size(events);
    for (std::uint32_t i = 0; i < count; ++i)
        if (const clap_event_header_t* event = events->get(events, i))
            applyEvent(*event);
}

void Plugin::applyEvent(const clap_event_header_t& event)
{
    if (event.space_id != CLAP_CORE_EVENT_SPACE_ID || event.type != CLAP_EVENT_PARAM_VALUE ||
        event.size < sizeof(clap_event_param_value_t))
        return;
    // The cast relies on the header being the event's first member and on the size test above it.
    const auto& value = reinterpret_cast<const clap_event_param_value_t&>(event);
    // A value for one note, key, channel or port is not this plug-in's.
    if (value.note_id != -1 || value.key != -1 || value.channel != -1 || value.port_index != -1)
        return;
    // Host events carry plain units, whereas queued edits are normalized, hence the two different
    // setters.
    engine.setPlain(value.param_id, value.value);
}

void Plugin::playEdits(const clap_output_events_t* out)
{
    Edit edit;
    // peek leaves the edit in the ring, so the break below keeps it there for a later call.
    while (edits.peek(edit))
    {
        // queueEdit lets in the parameters' ids alone.
        const ParameterDefinition& definition = *parameterWithId(edit.id);
        if (edit.kind == Edit::Kind::Value)
        {
            engine.setNormalized(edit.id, edit.normalized);
            if (out != nullptr && out->try_push != nullptr)
            {
                clap_event_param_value_t event{};
                event.header = {sizeof event, 0, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_PARAM_VALUE,
                                0};
                event.param_id = edit.id;
                event.note_id = -1;
                event.port_index = -1;
                event.channel = -1;
                event.key = -1;
                // Read back from the engine after setting, so the host is told the value the
                // engine holds.
                event.value = plainFromNormalized(definition, engine.normalized(edit.id));
                out->try_push(out, &event.header);
            }
        }
        else
        {
            clap_event_param_gesture_t event{};
            const std::uint16_t type = edit.kind == Edit::Kind::Begin
                                           ? CLAP_EVENT_PARAM_GESTURE_BEGIN
                                           : CLAP_EVENT_PARAM_GESTURE_END;
            event.header = {sizeof event, 0, CLAP_CORE_EVENT_SPACE_ID, type, 0};
            event.param_id = edit.id;
            // A gesture event the host's list cannot take waits for the
            // next block, so that its begins and ends stay paired.
            if (out != nullptr && out->try_push != nullptr && !out->try_push(out, &event.header))
                break;
        }
        // Popping last keeps a value pending for editPending until the engine has it.
        edits.pop();
    }
    // Room again for values the editor holds: they go in on the main thread.
    if (edits.holding() && host.request_callback != nullptr)
        host.request_callback(&host);
}

void Plugin::queueEdit(const Edit& edit)
{
    // The id is tested before the push because playEdits dereferences its lookup without a null
    // test. When push puts nothing in the ring, there is nothing to ask the host for.
    if (parameterWithId(edit.id) != nullptr && edits.push(edit))
        requestPlay();
}

void Plugin::requestPlay()
{
    // CLAP bars request_flush from the audio thread, so playEdits asks for a callback instead of
    // coming here.
    if (hostParams != nullptr && hostParams->request_flush != nullptr)
        hostParams->request_flush(&host);
    else if (host.request_process != nullptr)
        host.request_process(&host);
}

bool Plugin::editPending(std::uint32_t id) const
{
    return edits.pending(id);
}

const void* Plugin::getExtension(const clap_plugin_t* plugin, const char* id)
{
    if (from(plugin) == nullptr || id == nullptr)
        return nullptr;
    return extensionNamed(id);
}

void Plugin::onMainThreadCallback(const clap_plugin_t* plugin)
{
    Plugin* self = from(plugin);
    // The host is asked to play only if a held value found room. If others still wait, the next
    // playEdits requests this callback again.
    if (self != nullptr && self->onMainThread() && self->edits.retry())
        self->requestPlay();
}

} // namespace ferrovane::clap
