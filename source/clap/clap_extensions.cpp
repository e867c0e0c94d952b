/*
 * Answers the host's calls for ports, parameters, state, latency, tail and render mode, and hands
 * out the structs of function pointers through extensionNamed. The calls that read or change the
 * plug-in go through onMain and fail or return 0 on another thread; flush is the exception, with a
 * thread rule of its own. Values live in the engine as normalized numbers and are turned into
 * plain ones on the way to the host. State is saved from the engine's values and restored into
 * them as one block of bytes.
 */
#include "clap/clap_extensions.h"

#include "clap/clap_editor.h"
#include "clap/clap_parameters.h"
#include "clap/clap_plugin.h"
#include "clap/clap_state.h"
#include "clap/ext/audio_ports.h"
#include "clap/ext/latency.h"
#include "clap/ext/render.h"
#include "clap/ext/state.h"
#include "clap/ext/tail.h"

#include <cstring>

namespace ferrovane::clap
{

namespace
{

// The plug-in on the main thread, or null.
Plugin* onMain(const clap_plugin_t* plugin)
{
    Plugin* self = Plugin::from(plugin);
    return self != nullptr && self->onMainThread() ? self : nullptr;
}

// One main port each way, in place with each other; ids 0 both ways.
std::uint32_t CLAP_ABI audioPortCount(const clap_plugin_t* plugin, bool)
{
    return onMain(plugin) != nullptr ? 1 : 0;
}

bool CLAP_ABI audioPortInfo(const clap_plugin_t* plugin, std::uint32_t index, bool isInput,
                            clap_audio_port_info_t* info)
{
    const Plugin* self = onMain(plugin);
    if (self == nullptr || index != 0 || info == nullptr)
        return false;
    *info = {};
    // Input and output may both use id 0, since CLAP keeps separate id spaces for the two
    // directions. in_place_pair below names the port of the other direction by that id.
    info->id = 0;
    // Copies at most CLAP_NAME_SIZE - 1 characters; the struct was zeroed above, so the last byte
    // stays the terminator even for a name that is too long.
    std::strncpy(info->name, isInput ? self->variant.inputName : self->variant.outputName,
                 CLAP_NAME_SIZE - 1);
    info->flags = CLAP_AUDIO_PORT_IS_MAIN;
    info->channel_count = self->variant.channels;
    info->port_type = self->variant.portType;
    info->in_place_pair = 0;
    return true;
}

constexpr clap_plugin_audio_ports_t kAudioPorts{audioPortCount, audioPortInfo};

std::uint32_t CLAP_ABI parameterCount(const clap_plugin_t* plugin)
{
    return onMain(plugin) != nullptr ? kParameterCount : 0;
}

bool CLAP_ABI parameterInfo(const clap_plugin_t* plugin, std::uint32_t index,
                            clap_param_info_t* info)
{
    // index is a position in kParameters, not a parameter id. The host learns the id from the info
    // filled in here and uses it in the calls that follow.
    if (onMain(plugin) == nullptr || index >= kParameterCount || info == nullptr)
        return false;
    *info = describeParameter(*kParameters[index]);
    return true;
}

bool CLAP_ABI parameterValue(const clap_plugin_t* plugin, clap_id id, double* value)
{
    const Plugin* self = onMain(plugin);
    const ParameterDefinition* definition = parameterWithId(id);
    if (self == nullptr || definition == nullptr || value == nullptr)
        return false;
    *value = plainFromNormalized(*definition, self->engine.normalized(id));
    return true;
}

bool CLAP_ABI valueToText(const clap_plugin_t* plugin, clap_id id, double value, char* text,
                          std::uint32_t capacity)
{
    const ParameterDefinition* definition = parameterWithId(id);
    return onMain(plugin) != nullptr && definition != nullptr &&
           textOfValue(*definition, value, text, capacity);
}

bool CLAP_ABI textToValue(const clap_plugin_t* plugin, clap_id id, const char* text, double* value)
{
    const ParameterDefinition* definition = parameterWithId(id);
    return onMain(plugin) != nullptr && definition != nullptr && value != nullptr &&
           valueOfText(*definition, text, *value);
}

// [active & !processing: audio-thread; !active: main-thread]
void CLAP_ABI flush(const clap_plugin_t* plugin, const clap_input_events_t* in,
                    const clap_output_events_t* out)
{
    Plugin* self = Plugin::from(plugin);
    // An inactive plug-in takes this call on the main thread only; for an active one the thread is
    // not checked here.
    if (self == nullptr || (!self->isActive() && !self->onMainThread()))
        return;
    // The editor's queued edits are played before the host's events, so where both touch one
    // parameter the host's event is applied last.
    self->playEdits(out);
    self->applyEvents(in);
}

constexpr clap_plugin_params_t kParams{parameterCount, parameterInfo, parameterValue,
                                       valueToText,    textToValue,   flush};

bool CLAP_ABI saveState(const clap_plugin_t* plugin, const clap_ostream_t* stream)
{
    const Plugin* self = onMain(plugin);
    if (self == nullptr || stream == nullptr || stream->write == nullptr)
        return false;
    const StateBytes bytes = encodeState(self->engine.values());
    // A stream may take fewer bytes than offered, so the rest is offered again. If the state had
    // 10 bytes and the writes took 4, 4 and 2, done would go 4, 8, 10 and the loop would end. Zero
    // counts as failure, as the loop could otherwise spin forever.
    for (std::size_t done = 0; done < bytes.size();)
    {
        const std::int64_t written =
            stream->write(stream, bytes.data() + done, bytes.size() - done);
        if (written <= 0)
            return false;
        done += static_cast<std::size_t>(written);
    }
    return true;
}

bool CLAP_ABI loadState(const clap_plugin_t* plugin, const clap_istream_t* stream)
{
    Plugin* self = onMain(plugin);
    if (self == nullptr || stream == nullptr || stream->read == nullptr)
        return false;
    // Exactly our bytes: a shorter state is refused, what follows them is
    // not read.
    StateBytes bytes{};
    for (std::size_t done = 0; done < bytes.size();)
    {
        const std::int64_t got = stream->read(stream, bytes.data() + done, bytes.size() - done);
        // Zero means the stream ended early. A count above what was asked for is refused too,
        // because done would pass the end and the unsigned subtraction would wrap to a huge size.
        if (got <= 0 || static_cast<std::uint64_t>(got) > bytes.size() - done)
            return false;
        done += static_cast<std::size_t>(got);
    }
    const std::optional<EngineValues> values = decodeState(bytes);
    // The engine is not touched until the whole block has been read and decoded, so a short or
    // undecodable state leaves the current values as they were.
    return values && self->engine.restore(*values);
}

constexpr clap_plugin_state_t kState{saveState, loadState};

// No latency and no tail, as the VST 3 component reports.
std::uint32_t CLAP_ABI noFrames(const clap_plugin_t*)
{
    return 0;
}

constexpr clap_plugin_latency_t kLatency{noFrames};
constexpr clap_plugin_tail_t kTail{noFrames};

// Offline or in real time, the processing is the same.
bool CLAP_ABI noHardRealtimeRequirement(const clap_plugin_t*)
{
    return false;
}

bool CLAP_ABI setRenderMode(const clap_plugin_t* plugin, clap_plugin_render_mode mode)
{
    // Both known modes are accepted without storing anything; another value is refused.
    return onMain(plugin) != nullptr &&
           (mode == CLAP_RENDER_REALTIME || mode == CLAP_RENDER_OFFLINE);
}

constexpr clap_plugin_render_t kRender{noHardRealtimeRequirement, setRenderMode};

} // namespace

// Names not in this table are passed on to the editor's lookup, which has the last word. id must
// not be null, since strcmp reads it.
const void* extensionNamed(const char* id)
{
    struct Named
    {
        const char* name;
        const void* extension;
    };
    static const Named named[] = {
        {CLAP_EXT_AUDIO_PORTS, &kAudioPorts},
        {CLAP_EXT_PARAMS, &kParams},
        {CLAP_EXT_STATE, &kState},
        {CLAP_EXT_LATENCY, &kLatency},
        {CLAP_EXT_TAIL, &kTail},
        {CLAP_EXT_RENDER, &kRender},
    };
    for (const Named& entry : named)
        if (std::strcmp(entry.name, id) == 0)
            return entry.extension;
    return editorExtension(id);
}

} // namespace ferrovane::clap
